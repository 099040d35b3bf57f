// The data file's lines: read as written, and refused unless "FEN | result" with a result of a game.
#include <gtest/gtest.h>

#include "../../tools/tune/tuning_data.h"

namespace {

TEST(TuningData, LinesReadAsWrittenAndRefused) {
    const std::string fen = "4k3/8/8/8/8/8/8/4K2R w K - 0 1";
    for (double result : {1.0, 0.5, 0.0})
        for (const char *castled : {"", "K", "Qkq"}) {
            TuningPosition p;
            ASSERT_TRUE(parseTuningLine(formatTuningLine({fen, result, castled}), p));
            EXPECT_EQ(p.fen, fen);
            EXPECT_EQ(p.result, result);
            EXPECT_EQ(p.castled, castled);
        }
    TuningPosition p;
    EXPECT_TRUE(parseTuningLine(fen + "|1\r", p));
    EXPECT_EQ(p.result, 1);
    EXPECT_EQ(p.castled, "");
    for (const std::string &bad : {fen, fen + " | 1-0", fen + " | 0.25", fen + " |", std::string(" | 1"),
                                   fen + " | 1 |", fen + " | 1 | KK", fen + " | 1 | x"})
        EXPECT_FALSE(parseTuningLine(bad, p)) << bad;
}

}  // namespace
