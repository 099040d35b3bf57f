#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixture.h"
#include "support/coordinate_moves.h"
#include "support/data_files.h"

namespace {

using boardtest::BoardTest;
using boardtest::perft;

// The suite runs every published depth up to a few million leaves; scripts/perft-long.sh runs the rest.
constexpr uint64_t SUITE_LEAF_LIMIT = 5000000;

TEST_F(BoardTest, PerftOfTheStandardPositions) {
    const std::vector<PerftCase> cases = readPerftFile("perft-standard.txt");
    ASSERT_EQ(cases.size(), 6u);
    for (const PerftCase &c : cases) {
        ASSERT_EQ(boardtest::setUpFen(g, c.fen), 0) << c.fen;
        for (size_t d = 1; d <= c.counts.size() && c.counts[d - 1] <= SUITE_LEAF_LIMIT; ++d)
            EXPECT_EQ(perft(g, static_cast<int>(d)), c.counts[d - 1]) << c.fen << " depth " << d;
    }
}

// Positions reached by random games, played through the game record so that en-passant rights and
// castling history are those of the game.
TEST_F(BoardTest, PerftOfRandomGamePositions) {
    const std::vector<PerftCase> cases = readPerftFile("perft-random-public.txt");
    ASSERT_EQ(cases.size(), 150u);
    for (const PerftCase &c : cases) {
        newGame(g);
        refreshLegalMoves(g);
        ASSERT_TRUE(playMoves(g, c.moves)) << c.moves;
        for (int d = 1; d <= 3; ++d) EXPECT_EQ(perft(g, d), c.counts[d - 1]) << c.moves << " depth " << d;
    }
}

}  // namespace
