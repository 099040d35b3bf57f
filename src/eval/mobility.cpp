#include "eval/mobility.h"

#include <bit>

#include "board/attack_sets.h"
#include "board/move_tables.h"
#include "board/position.h"
#include "eval/knowledge_switch.h"
#include "eval/search_board.h"

namespace {

int zoneCentre(int kingSquare, int side) {
    if (side == BLACK) return kingSquare >= 8 ? kingSquare - 8 : kingSquare;
    return kingSquare < 56 ? kingSquare + 8 : kingSquare;
}

uint64_t neighbourhood(int square) { return (uint64_t{1} << square) | KingAttacks[square]; }

// kingZone of every square and side, made once.
struct ZoneTable {
    uint64_t zone[2][64];
    ZoneTable() {
        for (int side = 0; side < 2; ++side)
            for (int s = 0; s < 64; ++s) zone[side][s] = neighbourhood(s) | neighbourhood(zoneCentre(s, side));
    }
};
const ZoneTable zoneTable;

// One side's queen, rooks, bishops and knights (the slots of their starting identities) as attack
// sets: mobility counts the empty squares reached, hits the enemy pieces, and the zone weight every
// zone square reached, whatever stands on it.
SideMobility walkPieces(const SearchBoard &b, int side, uint64_t enemyZone, const EvaluationWeights &w) {
    SideMobility attack{0, 0, 0, 0};
    int first = slotOf(side, QUEEN_OFFSET);
    int enemyZoneCentre = zoneCentre(b.pieceSquare[side == WHITE ? BLACK_KING_SLOT : WHITE_KING_SLOT], 1 - side);
    // The side's pawn front: its pawns that started on the enemy king's file or beside it, if near
    // the zone centre.
    int kingFile = fileOf(side == WHITE ? b.pieceSquare[BLACK_KING_SLOT] : b.pieceSquare[WHITE_KING_SLOT]);
    int firstPawn = slotOf(side, FIRST_PAWN_OFFSET);
    const uint64_t nearCentre = neighbourhood(enemyZoneCentre);
    for (int f = kingFile - 1; f <= kingFile + 1; ++f) {
        if (f < 0 || f > 7) continue;
        int at = b.pieceSquare[firstPawn + f];
        if (at != -1 && ((nearCentre >> at) & 1)) attack.weight += w.pawnFrontWeight;
    }

    const uint64_t occupied = b.sideSquares[WHITE] | b.sideSquares[BLACK];
    const uint64_t enemies = b.sideSquares[1 - side];
    int reached = 0, hit = 0;
    // Slots 1..7 hold queen, rooks, bishops and knights for good (a promotion keeps its pawn's
    // slot), so each slot's attack set is taken without asking its kind.
    auto walk = [&](int slot, int kind, uint64_t targets) {
        const uint64_t inZone = targets & enemyZone;
        if (inZone != 0) {
            attack.weight += w.zoneWeight[kind - QUEEN] * std::popcount(inZone);
            attack.attackers += slot == first ? 2 : 1;
        }
        reached += std::popcount(targets & ~occupied);
        hit += std::popcount(targets & enemies);
    };
    const int32_t *square = b.pieceSquare + first;
    if (square[0] != -1) walk(first, QUEEN, rookAttacks(square[0], occupied) | bishopAttacks(square[0], occupied));
    for (int i = 1; i <= 2; ++i)
        if (square[i] != -1) walk(first + i, ROOK, rookAttacks(square[i], occupied));
    for (int i = 3; i <= 4; ++i)
        if (square[i] != -1) walk(first + i, BISHOP, bishopAttacks(square[i], occupied));
    for (int i = 5; i <= 6; ++i)
        if (square[i] != -1) walk(first + i, KNIGHT, KnightAttacks[square[i]]);
    attack.reached = reached;
    attack.hits = hit;
    return attack;
}

}  // namespace

uint64_t kingZone(int kingSquare, int side) { return zoneTable.zone[side][kingSquare]; }

SideMobility sideMobility(const SearchBoard &b, int side, const EvaluationWeights &w) {
    const int enemyKing = b.pieceSquare[side == WHITE ? BLACK_KING_SLOT : WHITE_KING_SLOT];
    return walkPieces(b, side, kingZone(enemyKing, 1 - side), w);
}

int zoneAttack(const SideMobility &side, const EvaluationWeights &w) {
    return side.attackers >= w.zoneAttackersNeeded ? side.weight / 2 : 0;
}

int evaluateMobility(const SearchBoard &b, const EvaluationWeights &w) {
    if (!evaluationKnowledgeOn) return 0;
    const SideMobility white = sideMobility(b, WHITE, w);
    const SideMobility black = sideMobility(b, BLACK, w);
    int mobility = white.reached - black.reached;
    int hits = white.hits - black.hits;
    int attack = zoneAttack(white, w) - zoneAttack(black, w);
    return w.mobilityUnit * (mobility + (w.hitHalves * hits) / 2 + attack);
}
