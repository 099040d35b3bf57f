// The data file's lines: read as written, and refused unless "FEN | result" with a result of a game.
#include <gtest/gtest.h>

#include "../../tools/tune/position_coefficients.h"
#include "../../tools/tune/tuning_data.h"
#include "../../tools/tune/weight_vector.h"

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
    // The blanks around the bar are optional, a trailing carriage return is dropped, and a line
    // without the third field gives an empty castled.
    EXPECT_TRUE(parseTuningLine(fen + "|1\r", p));
    EXPECT_EQ(p.result, 1);
    EXPECT_EQ(p.castled, "");
    // In order: no result, a result in PGN form, a number no game ends with, nothing after the
    // bar, no FEN, a second bar with nothing after it, a castled letter given twice, and a letter
    // outside KQkq.
    for (const std::string &bad : {fen, fen + " | 1-0", fen + " | 0.25", fen + " |", std::string(" | 1"),
                                   fen + " | 1 |", fen + " | 1 | KK", fen + " | 1 | x"})
        EXPECT_FALSE(parseTuningLine(bad, p)) << bad;
}

// The mirror as text, and as the evaluation sees it: the same score from the other side.
TEST(TuningData, MirrorTurnsTheBoardAndTheResult) {
    struct Case {
        TuningPosition position, mirror;
    };
    // Ranks are reversed and the case of the pieces swapped while files stay: the white pawn on e5
    // becomes a black one on e4, and the en passant square d6 becomes d3. Castling letters swap
    // case too and are written White's first, so Kq gives Qk. The move counters stay.
    const Case cases[] = {
        {{"r3k2r/ppp2ppp/2n5/3pP3/8/5N2/PPP2PPP/R3K2R w Kq d6 0 12", 1, ""},
         {"r3k2r/ppp2ppp/5n2/8/3Pp3/2N5/PPP2PPP/R3K2R b Qk d3 0 12", 0, ""}},
        {{"2kr3r/pp3ppp/8/8/8/8/PPP2PPP/R4RK1 b - - 3 20", 0.5, "Kq"},
         {"r4rk1/ppp2ppp/8/8/8/8/PP3PPP/2KR3R w - - 3 20", 0.5, "Qk"}},
        {{"8/8/4k3/8/8/8/4K3/8 w - - 0 60", 0, "K"}, {"8/4k3/8/8/8/4K3/8/8 b - - 0 60", 1, "k"}},
    };
    PositionRecord record;
    WeightedEvaluator evaluator;
    const std::vector<double> weights = weightVector(BUILTIN_WEIGHTS);
    auto score = [&](const TuningPosition &p) {
        EXPECT_TRUE(record.load(p.fen, p.castled)) << p.fen;
        Game &g = record.game();
        return sampleScore(positionCoefficients(evaluator, g.workPosition, g.sideToMove, BUILTIN_WEIGHTS, p.result),
                           weights);
    };
    for (const Case &c : cases) {
        const TuningPosition m = mirroredPosition(c.position);
        EXPECT_EQ(m.fen, c.mirror.fen);
        EXPECT_EQ(m.result, c.mirror.result);
        EXPECT_EQ(m.castled, c.mirror.castled);
        EXPECT_EQ(mirroredPosition(m).fen, c.position.fen);
        // Scores are taken from White's side, so exchanging the colours flips the sign.
        EXPECT_NEAR(score(m), -score(c.position), 1e-9) << c.position.fen;
    }
}

}  // namespace
