// The square-set count of legal moves against the rules generator's marked list, on the standard and
// random-game positions and two plies below each (checks, pins, en passant and castling rights as
// the games left them), and the bulk-counted perft against the listed one.
#include <gtest/gtest.h>

#include <string>

#include "board/legal_move_count.h"
#include "board/perft.h"
#include "notation/move_text.h"
#include "perft_positions.h"

namespace {

using boardtest::BoardTest;
using boardtest::forEachPerftPosition;
using boardtest::incomingMove;

// Compares the counts at the node and below it to the given plies; returns the positions compared.
int compareBelow(const ScoredMove *list, const Position &position, int side, Move incoming, int plies,
                 const std::string &where) {
    EXPECT_EQ(countLegalMovesBySets(position, side, incoming), countLegalMoves(list)) << where;
    if (plies == 0) return 1;
    int compared = 1;
    MoveList replies;
    for (; *list != 0; ++list) {
        if (isMarkedIllegal(*list)) continue;
        const Move move = entryMove(*list);
        Position child = position;
        playAndList(side, replies, move, child);
        char text[8];
        formatMoveCoord(move, text);
        compared += compareBelow(replies, child, 1 - side, move, plies - 1, where + " " + text);
    }
    return compared;
}

TEST_F(BoardTest, SquareSetCountEqualsTheRulesGeneratorsList) {
    int compared = 0;
    for (const char *file : {"perft-standard.txt", "perft-random-public.txt"})
        forEachPerftPosition(g, file, [&](const std::string &where) {
            compared += compareBelow(g.legalMoves, g.workPosition, g.sideToMove, incomingMove(g), 2, where);
        });
    EXPECT_GT(compared, 100000);
}

TEST_F(BoardTest, BulkCountedPerftEqualsTheListedOne) {
    for (const char *file : {"perft-standard.txt", "perft-random-public.txt"})
        forEachPerftPosition(g, file, [&](const std::string &where) {
            for (int depth = 1; depth <= 3; ++depth)
                EXPECT_EQ(countLeavesBulk(g.legalMoves, g.workPosition, g.sideToMove, depth), countLeaves(g, depth))
                    << where << " depth " << depth;
        });
}

}  // namespace
