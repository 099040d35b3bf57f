/*
 * Checks the engine's Chess960 start positions, number by number, against a separately numbered
 * data file, then for uniqueness and at two fixed numbers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/chess960_start.h"
#include "board/position.h"
#include "support/data_files.h"

namespace {

// The data file numbers the start positions apart from the engine (see scripts/make-chess960-perft.sh).
TEST(Chess960Start, NumbersNameThePositionsOfTheStandardNumbering) {
    const std::vector<PerftCase> cases = readPerftFile("perft-chess960-starts.txt");
    // Fatal on a mismatch, because the loop indexes cases by every number.
    ASSERT_EQ(cases.size(), static_cast<size_t>(CHESS960_POSITIONS));
    std::set<std::string> seen;
    for (int number = 0; number < CHESS960_POSITIONS; ++number) {
        EXPECT_EQ(chess960StartFen(number), cases[number].fen) << number;
        seen.insert(chess960StartFen(number));
    }
    // A set drops duplicates, so the full size proves that no two numbers share a position.
    EXPECT_EQ(seen.size(), static_cast<size_t>(CHESS960_POSITIONS));
    EXPECT_EQ(chess960StartFen(STANDARD_START_NUMBER), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const std::array<int, 8> first = chess960BackRank(0);
    // Number 0 leaves every remainder zero: bishops on b1 and a1, then queen and knights on the
    // first free files, c, d and e.
    EXPECT_EQ(first, (std::array<int, 8>{BISHOP, BISHOP, QUEEN, KNIGHT, KNIGHT, ROOK, KING, ROOK}));
}

}  // namespace
