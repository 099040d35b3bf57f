/*
 * Matches pattern rows at run time against the global searchBoard. The sum asks whether each row
 * holds, which needs one true alternative in every condition; both searches stop as soon as the
 * answer is settled.
 */
#include "eval/pattern_row.h"

#include "board/move_tables.h"
#include "search/search_board.h"

namespace {

bool atomHolds(const PatternAtom &atom) {
    int test = atom.test;
    int square = atom.square;
    bool holds;
    // The test ranges ascend, so the first bound above the value picks its group: 37 is below 40,
    // giving White kind 37 - 32 = 5, a pawn.
    if (test < TEST_WHITE_KIND_ON) {
        holds = searchBoard.pieceSquare[test - TEST_SLOT_ON] == square;
    } else if (test < TEST_BLACK_KIND_ON) {
        int slot = searchBoard.board[square];
        holds = slot < 16 && searchBoard.pieceKind[slot] == test - TEST_WHITE_KIND_ON;
    } else if (test < TEST_WHITE_KING_NEAR) {
        int slot = searchBoard.board[square];
        // The bounds come first so that a board value of 32 or more never indexes pieceKind.
        holds = slot >= 16 && slot < 32 && searchBoard.pieceKind[slot] == test - TEST_BLACK_KIND_ON;
    } else if (test == TEST_WHITE_KING_NEAR) {
        holds = KingDistance[searchBoard.pieceSquare[0]][square] == 1;
    } else if (test == TEST_BLACK_KING_NEAR) {
        holds = KingDistance[searchBoard.pieceSquare[16]][square] == 1;
    } else {
        holds = searchBoard.pieceSquare[test - TEST_SLOT_PRESENT] != -1;
    }
    return holds != atom.negated;
}

}  // namespace

bool patternHolds(const PatternRow &row) {
    for (int c = 0; c < row.count; ++c) {
        const PatternCondition &condition = row.conditions[c];
        bool any = false;
        for (int a = 0; a < condition.count && !any; ++a) any = atomHolds(condition.alternatives[a]);
        if (!any) return false;
    }
    // A row without conditions holds and adds its weight.
    return true;
}

int sumPatternRows(const PatternRow *rows, size_t count) {
    int sum = 0;
    for (size_t i = 0; i < count; ++i)
        if (patternHolds(rows[i])) sum += rows[i].weight;
    return sum;
}
