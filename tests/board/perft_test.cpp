#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "notation/move_text.h"

namespace {

using boardtest::BoardTest;
using boardtest::perft;

struct PerftCase {
    std::string position;            // a FEN, or "moves ..." from the start
    std::vector<uint64_t> counts;    // counts[d - 1] is the count at depth d
};

std::vector<PerftCase> readPerftFile(const char *name) {
    std::ifstream in(std::string(TORVANE_TEST_DATA) + "/" + name);
    std::vector<PerftCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        std::string field;
        PerftCase c;
        std::getline(fields, c.position, ';');
        while (std::getline(fields, field, ';')) {
            std::stringstream depth(field);
            std::string label;
            uint64_t count = 0;
            depth >> label >> count;
            c.counts.push_back(count);
        }
        c.position.erase(c.position.find_last_not_of(' ') + 1);
        cases.push_back(c);
    }
    return cases;
}

// The suite runs every published depth up to a few million leaves; scripts/perft-long.sh runs the rest.
constexpr uint64_t SUITE_LEAF_LIMIT = 5000000;

TEST_F(BoardTest, PerftOfTheStandardPositions) {
    const std::vector<PerftCase> cases = readPerftFile("perft-standard.txt");
    ASSERT_EQ(cases.size(), 6u);
    for (const PerftCase &c : cases) {
        ASSERT_EQ(boardtest::setUpFen(g, c.position), 0) << c.position;
        for (size_t d = 1; d <= c.counts.size() && c.counts[d - 1] <= SUITE_LEAF_LIMIT; ++d)
            EXPECT_EQ(perft(g, static_cast<int>(d)), c.counts[d - 1]) << c.position << " depth " << d;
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
        std::stringstream moves(c.position);
        std::string text;
        moves >> text;  // "moves"
        while (moves >> text) {
            const Move move = parseMoveText(text.data(), g.sideToMove);
            const int status = playMove(g, move);
            ASSERT_TRUE(status >= 0 && status != MOVE_NEEDS_PROMOTION) << text << " in " << c.position;
        }
        for (int d = 1; d <= 3; ++d) EXPECT_EQ(perft(g, d), c.counts[d - 1]) << c.position << " depth " << d;
    }
}

}  // namespace
