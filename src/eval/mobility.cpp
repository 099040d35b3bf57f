#include "eval/mobility.h"

#include "board/move_tables.h"
#include "board/position.h"
#include "eval/knowledge_switch.h"
#include "search/search_board.h"

const int ZoneWeight[5] = {0, 2, 3, 4, 4};

namespace {

int zoneCentre(int kingSquare, int side) {
    if (side == BLACK) return kingSquare >= 8 ? kingSquare - 8 : kingSquare;
    return kingSquare < 56 ? kingSquare + 8 : kingSquare;
}

uint64_t neighbourhood(int square) {
    uint64_t mask = uint64_t{1} << square;
    for (const PieceStep *step = PieceMoveTable[KING][square]; step->target != -1; ++step)
        mask |= uint64_t{1} << step->target;
    return mask;
}

struct SideAttack {
    int weight;     // zone squares seen, by the weight of the seeing piece, plus the pawn front
    int attackers;  // pieces reaching the zone, the queen counting two
};

// Walks one side's queen, rooks, bishops and knights; adds to mobility and hits for that side.
SideAttack walkPieces(int side, uint64_t enemyZone, int &mobility, int &hits) {
    SideAttack attack{0, 0};
    int first = side == WHITE ? 1 : 17;
    int enemyZoneCentre = zoneCentre(searchBoard.pieceSquare[side == WHITE ? BLACK_KING_SLOT : WHITE_KING_SLOT],
                                     1 - side);
    // The side's pawn front: its pawns that started on the enemy king's file or beside it, if near
    // the zone centre.
    int kingFile = fileOf(side == WHITE ? searchBoard.pieceSquare[BLACK_KING_SLOT]
                                        : searchBoard.pieceSquare[WHITE_KING_SLOT]);
    int firstPawn = side == WHITE ? 8 : 24;
    for (int f = kingFile - 1; f <= kingFile + 1; ++f) {
        if (f < 0 || f > 7) continue;
        int at = searchBoard.pieceSquare[firstPawn + f];
        if (at != -1 && KingDistance[enemyZoneCentre][at] < 2) attack.weight += PAWN_FRONT_WEIGHT;
    }

    for (int slot = first; slot < first + 7; ++slot) {
        int from = searchBoard.pieceSquare[slot];
        if (from == -1) continue;
        int kind = searchBoard.pieceKind[slot];
        const PieceStep *list = PieceMoveTable[kind][from];
        bool inZone = false;
        int i = 0;
        while (list[i].target != -1) {
            int t = list[i].target;
            if ((enemyZone >> t) & 1) {
                attack.weight += ZoneWeight[kind];
                if (!inZone) {
                    attack.attackers += slot == first ? 2 : 1;
                    inZone = true;
                }
            }
            int occupant = searchBoard.board[t];
            if (occupant == EMPTY) {
                ++mobility;
                ++i;
            } else {
                if ((occupant < 16) != (side == WHITE)) ++hits;
                i += list[i].skip;
            }
        }
    }
    return attack;
}

}  // namespace

uint64_t kingZone(int kingSquare, int side) {
    return neighbourhood(kingSquare) | neighbourhood(zoneCentre(kingSquare, side));
}

int evaluateMobility() {
    if (!evaluationKnowledgeOn) return 0;
    uint64_t blackZone = kingZone(searchBoard.pieceSquare[BLACK_KING_SLOT], BLACK);
    uint64_t whiteZone = kingZone(searchBoard.pieceSquare[WHITE_KING_SLOT], WHITE);
    int whiteMobility = 0, whiteHits = 0, blackMobility = 0, blackHits = 0;
    SideAttack white = walkPieces(WHITE, blackZone, whiteMobility, whiteHits);
    SideAttack black = walkPieces(BLACK, whiteZone, blackMobility, blackHits);
    int mobility = whiteMobility - blackMobility;
    int hits = whiteHits - blackHits;
    int attack = (white.attackers >= ZONE_ATTACKERS_NEEDED ? white.weight / 2 : 0) -
                 (black.attackers >= ZONE_ATTACKERS_NEEDED ? black.weight / 2 : 0);
    return 10 * (mobility + (3 * hits) / 2 + attack);
}
