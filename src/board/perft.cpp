/*
 * Counts the leaves of a move tree by recursion, with the rules generator alone or with the last
 * plies on square sets. Each node arrives with its list already marked, so depth 1 only counts
 * legal entries. Depth must start at 1 or more, as the recursion stops only there or where legal
 * moves run out.
 */
#include "board/perft.h"

#include "board/move_generator.h"
#include "board/set_board.h"

int playAndList(int mover, ScoredMove *list, Move move, Position &position) {
    return mover == WHITE ? makeAndGenerateBlack(list, move, position) : makeAndGenerateWhite(list, move, position);
}

uint64_t countLeaves(const ScoredMove *list, const Position &position, int side, int depth) {
    if (depth == 1) return static_cast<uint64_t>(countLegalMoves(list));
    uint64_t leaves = 0;
    MoveList replies;
    for (; !isListEnd(*list); ++list) {
        if (isMarkedIllegal(*list)) continue;
        // Playing overwrites the position, so each move gets a fresh copy of the parent. The
        // returned status is ignored: lines run on past insufficient material, and mate adds 0.
        Position child = position;
        playAndList(side, replies, list->move, child);
        leaves += countLeaves(replies, child, 1 - side, depth - 1);
    }
    return leaves;
}

uint64_t perftOnSets(const SetBoard &board, int depth) {
    if (depth == 1) return static_cast<uint64_t>(countLegalOnSets(board));
    Move moves[MAX_MOVES];
    const int n = listLegalOnSets(board, moves);
    uint64_t leaves = 0;
    for (int i = 0; i < n; ++i) leaves += perftOnSets(playOnSets(board, moves[i]), depth - 1);
    return leaves;
}

// From depth 5 the rules generator plays two plies, then nodes at depth 3 switch to sets. If
// setsPlayCastlingOf refuses, the list serves one more ply and each child is tested again.
uint64_t countLeavesBulk(const ScoredMove *list, const Position &position, int side, int depth) {
    if (depth == 1) return static_cast<uint64_t>(countLegalMoves(list));
    uint64_t leaves = 0;
    if (depth <= SET_BOARD_PLIES && setsPlayCastlingOf(position)) {
        // The node's own moves come from the list; its en-passant chance is in the list already.
        const SetBoard board = setBoardOf(position, side, NO_MOVE);
        for (; !isListEnd(*list); ++list)
            if (!isMarkedIllegal(*list)) leaves += perftOnSets(playOnSets(board, list->move), depth - 1);
        return leaves;
    }
    MoveList replies;
    for (; !isListEnd(*list); ++list) {
        if (isMarkedIllegal(*list)) continue;
        Position child = position;
        playAndList(side, replies, list->move, child);
        leaves += countLeavesBulk(replies, child, 1 - side, depth - 1);
    }
    return leaves;
}

uint64_t countLeaves(const Game &g, int depth) {
    return countLeaves(g.legalMoves, g.workPosition, g.sideToMove, depth);
}
