#include "board/perft.h"

#include "board/legal_move_count.h"
#include "board/move_generator.h"

int playAndList(int mover, ScoredMove *list, Move move, Position &position) {
    return mover == WHITE ? makeAndGenerateBlack(list, move, position) : makeAndGenerateWhite(list, move, position);
}

uint64_t countLeaves(const ScoredMove *list, const Position &position, int side, int depth) {
    if (depth == 1) return static_cast<uint64_t>(countLegalMoves(list));
    uint64_t leaves = 0;
    MoveList replies;
    for (; *list != 0; ++list) {
        if (isMarkedIllegal(*list)) continue;
        Position child = position;
        playAndList(side, replies, entryMove(*list), child);
        leaves += countLeaves(replies, child, 1 - side, depth - 1);
    }
    return leaves;
}

uint64_t countLeavesBulk(const ScoredMove *list, const Position &position, int side, int depth) {
    if (depth == 1) return static_cast<uint64_t>(countLegalMoves(list));
    uint64_t leaves = 0;
    if (depth == 2) {
        for (; *list != 0; ++list) {
            if (isMarkedIllegal(*list)) continue;
            const Move move = entryMove(*list);
            Position child = position;
            playRulesMove(side, move, child);
            leaves += static_cast<uint64_t>(countLegalMovesBySets(child, 1 - side, move));
        }
        return leaves;
    }
    MoveList replies;
    for (; *list != 0; ++list) {
        if (isMarkedIllegal(*list)) continue;
        Position child = position;
        playAndList(side, replies, entryMove(*list), child);
        leaves += countLeavesBulk(replies, child, 1 - side, depth - 1);
    }
    return leaves;
}

uint64_t countLeaves(const Game &g, int depth) {
    return countLeaves(g.legalMoves, g.workPosition, g.sideToMove, depth);
}
