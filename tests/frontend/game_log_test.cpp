/*
 * Checks the game log at two levels. scoreText and variationText are called directly with made-up
 * scores and moves, while the file tests run the real engine in a scratch folder and read
 * torvane.log after it has ended. The link between them is the text in braces after each move,
 * which stays empty when there is no new variation to report.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "frontend/game_log.h"
#include "search/principal_variation.h"
#include "search/search_driver.h"
#include "support/engine_process.h"

namespace {

// Scores count 400 to a pawn, so -1000 gives -2.50, and the sign survives rounding to zero. Mate
// scores count plies down from 32700 and print as moves: 32697 is three plies away, hence MAT2.
// The trailing blank belongs to the text.
TEST(ScoreText, PawnsMatesAndBounds) {
    const struct {
        int score;
        const char *text;
    } cases[] = {
        {100, "+0.25 "},   {-1000, "-2.50 "},  {0, "+0.00 "},     {-1, "-0.00 "},
        {32699, "+MAT1 "}, {-32690, "-MAT5 "}, {32697, "+MAT2 "}, {-32698, "-MAT1 "},
        {32767, "+INF "},  {-32767, "-INF "},  {NO_SCORE, " "},   {31999, "+80.00 "},
    };
    for (const auto &c : cases) EXPECT_EQ(scoreText(c.score), c.text) << c.score;
}

// The log remembers the last variation written, so the order of these calls matters: each
// expectation depends on what the call before it left there.
TEST(VariationText, WritesANewVariationOnceWithItsScore) {
    GameLog log;
    const auto context = std::make_unique<SearchContext>();
    PrincipalVariation &pv = context->pv;
    std::memset(pv.display, 0, sizeof pv.display);
    context->bestScore = 100;
    EXPECT_EQ(variationText(log, *context), "") << "an empty variation equals the empty logged one";
    // The low six bits hold the from square and the next six the target, with a1 as 0: 12 + 28 *
    // 64 = 0x070C.
    pv.display[0] = Move(0x070C);  // e2e4
    pv.display[1] = Move(0x0934);  // e7e5
    EXPECT_EQ(variationText(log, *context), "+0.25 e2e4 e7e5 ");
    EXPECT_EQ(variationText(log, *context), "") << "the same variation again gives empty braces";
    // NO_MOVE ends the list, so the shortened line differs from the logged one and is written
    // again.
    pv.display[1] = NO_MOVE;
    context->bestScore = NO_SCORE;
    EXPECT_EQ(variationText(log, *context), " e2e4 ") << "a book move: a blank for the missing score";
    std::memset(pv.display, 0, sizeof pv.display);
}

TEST(GameLogFile, HeadersMovesAndResultTextOfAGame) {
    ScratchDir dir;
    EngineRun run = runEngine("new\nforce\ne2e4\ne7e5\ng1f3\nb8c6\nf1b5\nresult 1-0 {White wins}\nquit\n", dir);
    ASSERT_EQ(run.status, 0);
    std::string log = dir.read("torvane.log");
    // The date line is today's: compare its form, then the rest exactly.
    const std::string event = "[Event \"Computer chess game\"]\n";
    ASSERT_EQ(log.compare(0, event.size(), event), 0) << log;
    const size_t dateEnd = log.find('\n', event.size());
    ASSERT_NE(dateEnd, std::string::npos) << log;
    const std::string date = log.substr(event.size(), dateEnd - event.size());
    int year = 0, month = 0, day = 0;
    // %2c stores two characters without a terminator; the zeroed third one ends the string.
    char closing[3] = {};
    EXPECT_EQ(std::sscanf(date.c_str(), "[Date \"%4d.%2d.%2d%2c", &year, &month, &day, closing), 4) << date;
    // sscanf also accepts one-digit months and days, so the length check is what demands the zero
    // padding.
    EXPECT_EQ(date.size(), std::string("[Date \"2026.12.18\"]").size()) << date;
    EXPECT_TRUE(year >= 2000 && month >= 1 && month <= 12 && day >= 1 && day <= 31) << date;
    EXPECT_EQ(std::string(closing), "\"]") << date;
    EXPECT_EQ(log.substr(dateEnd + 1),
              "1.   e4 ({})\n"
              "1... e5 ({})\n"
              "2.   Nf3 ({})\n"
              "2... Nc6 ({})\n"
              "3.   Bb5 ({})\n"
              "1-0 {WHITE WINS}\n");
}

// Both runs share one folder, and move numbering starts again at 1 in the second.
TEST(GameLogFile, EveryRunAppendsAndIllegalMovesAreLogged) {
    ScratchDir dir;
    ASSERT_EQ(runEngine("force\ne2e4\n", dir).status, 0);
    ASSERT_EQ(runEngine("force\nd2d4\nd2d5\n", dir).status, 0);
    // A refused move is logged before the game refuses it, with empty text for its move.
    EXPECT_EQ(dir.read("torvane.log"), "1.   e4 ({})\n1.   d4 ({})\n1... ({})\n");
}

}  // namespace
