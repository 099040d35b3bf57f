/*
 * Readies a root position and its evaluation tables for a search. prepareEvaluation first derives
 * counts, values and material from the piece slots, since the stage is chosen from them; the stage
 * and the root's king squares then shape the piece-square tables, and the placement sum is read
 * from the finished tables. The root record and the state's tables are both written here, so the
 * order of the steps matters.
 */
#include "eval/evaluation_preparation.h"

#include <cstring>

#include "board/move_tables.h"
#include "eval/evaluation.h"
#include "eval/evaluation_state.h"
#include "eval/evaluation_weights.h"

namespace {

// Distance of a rank or file index from the centre: 0 on the four centre squares, 3 on the edge.
constexpr int centreDistance[8] = {3, 2, 1, 0, 0, 1, 2, 3};

// The officers' kinds must run without a gap from QUEEN to KNIGHT, as they index pieceValue from
// 0; entry 4 is the pawn's. Any other kind, such as the -1 of EMPTY, is worth 0.
int valueOfKind(const EvaluationWeights &w, int kind) {
    if (kind == KING) return KING_VALUE;
    if (kind == WHITE_PAWN || kind == BLACK_PAWN) return w.pieceValue[4];
    return kind >= QUEEN && kind <= KNIGHT ? w.pieceValue[kind - QUEEN] : 0;
}

void buildPieceRows(EvaluationTables &tables, int colour, const EvaluationWeights &w) {
    int enemyKing = tables.rootKingSquare[colour ^ 1];
    for (int s = 0; s < 64; ++s) {
        int r = rankOf(s), f = fileOf(s);
        // The larger of the two distances counts, so a square on any edge has ring 3 and a base of
        // 0, while the four centre squares get three centre steps.
        int ring = centreDistance[r] > centreDistance[f] ? centreDistance[r] : centreDistance[f];
        int base = w.centreStep * (3 - ring);
        // Grows as the square nears the enemy king's place at the root: distance 1 gives 6,
        // distance 7 gives 0. The tables stay as built when that king moves during the search.
        int near = 7 - KingDistance[s][enemyKing];
        // Ranks are counted from the side's own edge, so rank index 6 for White and 1 for Black
        // read the same bonus.
        int rankTerm = w.rankBonus[colour == WHITE ? r : 7 - r];
        int32_t(&table)[7][64] = tables.pieceSquareTable[colour];
        const int32_t *nearWeight = w.placementNear;
        table[KING][s] = base / 4 + nearWeight[KING] * near;
        table[QUEEN][s] = (rankTerm + base) / 4 + nearWeight[QUEEN] * near;
        table[ROOK][s] = base / 2 + nearWeight[ROOK] * near + rankTerm;
        table[BISHOP][s] = base + nearWeight[BISHOP] * near;
        table[KNIGHT][s] = base + nearWeight[KNIGHT] * near;
    }
}

// Officers and pawns of each side, into the record and the tables' root figures.
void countPieces(EvaluationTables &tables, Position &root) {
    for (int side = 0; side < 2; ++side) {
        root.pieceCount[side] = 0;
        root.pawnCount[side] = 0;
        for (int slot = side * 16; slot < side * 16 + 16; ++slot) {
            // A negative square marks a slot whose piece is off the board.
            if (root.pieceSquare[slot] < 0) continue;
            int kind = root.pieceKind[slot];
            if (kind >= QUEEN && kind <= KNIGHT)
                ++root.pieceCount[side];
            else if (kind == WHITE_PAWN || kind == BLACK_PAWN)
                ++root.pawnCount[side];
        }
        tables.rootPieceCount[side] = root.pieceCount[side];
    }
}

// The first eight slots of a side always hold their home kinds; then the values, the material
// balance and the officers' material follow from the kinds.
void settleMaterial(Position &root, const EvaluationWeights &w) {
    // Only these slots are reset. The pawn slots keep the kind they hold, so a promoted pawn is
    // valued, and counted among the officers, as its new piece.
    static constexpr int homeKinds[FIRST_PAWN_OFFSET] = {KING, QUEEN, ROOK, ROOK, BISHOP, BISHOP, KNIGHT, KNIGHT};
    for (int i = 0; i < FIRST_PAWN_OFFSET; ++i) {
        root.pieceKind[kingSlotOf(WHITE) + i] = homeKinds[i];
        root.pieceKind[kingSlotOf(BLACK) + i] = homeKinds[i];
    }
    root.materialBalance = 0;
    root.nonPawnMaterial[WHITE] = root.nonPawnMaterial[BLACK] = 0;
    for (int slot = 0; slot < 32; ++slot) {
        int kind = root.pieceKind[slot];
        root.pieceValue[slot] = valueOfKind(w, kind);
        // The value above is stored even for a slot that is off the board, but only pieces on it
        // enter the sums. Kings stay out of the balance.
        if (root.pieceSquare[slot] < 0 || kind == KING) continue;
        int side = sideOfSlot(slot);
        root.materialBalance += side == WHITE ? root.pieceValue[slot] : -root.pieceValue[slot];
        if (kind >= QUEEN && kind <= KNIGHT) root.nonPawnMaterial[side] += root.pieceValue[slot];
    }
    root.lastMove = 0;
    root.pieceValue[EMPTY] = 0;
    // Kind -1 matches no piece, so a lookup through a board square that holds EMPTY finds no pawn
    // in keepKingsNearPawnFiles.
    root.pieceKind[EMPTY] = -1;
}

// Bit f is set when the side has at least one pawn on file f: pawns on files 0 and 3 give 9, and
// doubled pawns share one bit. The kind is tested because a promoted pawn stays in its pawn slot.
void markPawnFiles(Position &root) {
    root.pawnFiles[WHITE] = root.pawnFiles[BLACK] = 0;
    for (int i = 0; i < 8; ++i) {
        int w = slotOf(WHITE, FIRST_PAWN_OFFSET) + i, b = slotOf(BLACK, FIRST_PAWN_OFFSET) + i;
        if (root.pieceSquare[w] >= 0 && root.pieceKind[w] == WHITE_PAWN)
            root.pawnFiles[WHITE] |= 1 << fileOf(root.pieceSquare[w]);
        if (root.pieceSquare[b] >= 0 && root.pieceKind[b] == BLACK_PAWN)
            root.pawnFiles[BLACK] |= 1 << fileOf(root.pieceSquare[b]);
    }
}

// Knights in the corners: the far corners are the worse ones.
void penaliseCornerKnights(EvaluationTables &tables, const EvaluationWeights &w) {
    // Squares 0 and 7 are near corners for White and far ones for Black; 56 and 63 are the
    // reverse. The amounts are subtracted from the rows buildPieceRows has filled, so this must
    // run after it.
    const int nearCorner = w.cornerKnight[0], farCorner = w.cornerKnight[1];
    tables.pieceSquareTable[WHITE][KNIGHT][0] -= nearCorner;
    tables.pieceSquareTable[WHITE][KNIGHT][7] -= nearCorner;
    tables.pieceSquareTable[WHITE][KNIGHT][56] -= farCorner;
    tables.pieceSquareTable[WHITE][KNIGHT][63] -= farCorner;
    tables.pieceSquareTable[BLACK][KNIGHT][56] -= nearCorner;
    tables.pieceSquareTable[BLACK][KNIGHT][63] -= nearCorner;
    tables.pieceSquareTable[BLACK][KNIGHT][0] -= farCorner;
    tables.pieceSquareTable[BLACK][KNIGHT][7] -= farCorner;
}

// In the endgame the kings keep near the files that hold pawns.
void keepKingsNearPawnFiles(EvaluationTables &tables, const Position &root, const EvaluationWeights &w) {
    // Pawns of both colours count together. With none, lo stays 8 and hi -1, so the test below
    // holds for every file and the kings' tables become flat.
    int lo = 8, hi = -1;
    for (int f = 0; f < 8; ++f) {
        for (int r = 1; r <= 6; ++r) {
            int kind = root.pieceKind[root.board[r * 8 + f]];
            if (kind == WHITE_PAWN || kind == BLACK_PAWN) {
                if (f < lo) lo = f;
                if (f > hi) hi = f;
                break;
            }
        }
    }
    for (int s = 0; s < 64; ++s) {
        int f = fileOf(s);
        // One file beyond the outermost pawns is still allowed: with pawns on files 2 to 4, files
        // 0, 6 and 7 are replaced. The weight overwrites the centre and nearness terms instead of
        // adding to them.
        if (f < lo - 1 || f > hi + 1) {
            tables.pieceSquareTable[WHITE][KING][s] = w.kingAwayFromPawns;
            tables.pieceSquareTable[BLACK][KING][s] = w.kingAwayFromPawns;
        }
    }
}

// The placement tables of this search: they depend on the root's kings, stage and pawns.
void buildPlacementTables(EvaluationTables &tables, const Position &root, int stage, const EvaluationWeights &w) {
    std::memset(tables.pieceSquareTable, 0, sizeof tables.pieceSquareTable);
    buildPieceRows(tables, WHITE, w);
    buildPieceRows(tables, BLACK, w);
    for (int s = 0; s < 64; ++s) {
        tables.pieceSquareTable[WHITE][WHITE_PAWN][s] = w.pawnPlacement[s];
        // Flipping with 56 mirrors the rank and keeps the file, so Black's pawn on 52 reads the
        // weight of White's on 12.
        tables.pieceSquareTable[BLACK][BLACK_PAWN][s] = w.pawnPlacement[s ^ 56];
    }
    // Both adjustments apply in stage 3, only the knights' before it, only the kings' in stage 4
    // and neither in stage 5.
    if (stage <= 3) penaliseCornerKnights(tables, w);
    if (stage == 3 || stage == 4) keepKingsNearPawnFiles(tables, root, w);
}

// White's placement total less Black's, from the tables just built.
int placementScoreOf(const EvaluationTables &tables, const Position &root) {
    int placement = 0;
    for (int slot = 0; slot < 32; ++slot) {
        int square = root.pieceSquare[slot];
        if (square < 0) continue;
        int kind = root.pieceKind[slot];
        // Keeps the index within the table's seven kinds.
        if (kind < KING || kind > BLACK_PAWN) continue;
        if (isWhiteSlot(slot))
            placement += tables.pieceSquareTable[WHITE][kind][square];
        else
            placement -= tables.pieceSquareTable[BLACK][kind][square];
    }
    return placement;
}

}  // namespace

int prepareEvaluation(EvaluationState &state, Position &root) {
    // Scores cached under the previous root's tables must not be found once those tables are
    // rebuilt.
    state.cache.renew();
    EvaluationTables &tables = state.tables;
    const EvaluationWeights &w = state.weights;
    tables.rootKingSquare[WHITE] = root.pieceSquare[WHITE_KING_SLOT];
    tables.rootKingSquare[BLACK] = root.pieceSquare[BLACK_KING_SLOT];
    countPieces(tables, root);
    settleMaterial(root, w);
    // The search's own board restores a pawn's value when it takes a promotion back.
    state.board.pawnValue = w.pieceValue[4];
    root.gameStage = stageOf(root.castleKingside, root.castleQueenside, root.pieceCount, root.pawnCount,
                             root.nonPawnMaterial, w.endgameMaterial);
    markPawnFiles(root);
    buildPlacementTables(tables, root, root.gameStage, w);
    root.placementScore = placementScoreOf(tables, root);
    return root.gameStage;
}
