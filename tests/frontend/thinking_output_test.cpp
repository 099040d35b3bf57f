// Thinking lines in both forms and the score conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frontend/thinking_output.h"
#include "search/search_driver.h"
#include "support/chess_terms.h"

namespace {

// Checks the text of thinking lines for UCI and xboard, from the formatting functions up to what
// ThinkingOutput prints. This helper builds a SearchLine from a few values and returns its text,
// with fixed figures for the fields the tests do not vary. The later tests capture standard
// output, because those functions print instead of filling a buffer.
std::string line(int score, uint32_t ms, int depth, uint32_t nodes, std::vector<Move> pv, bool uci,
                 ScoreBound bound = ScoreBound::EXACT) {
    // The formatter gets a bare pointer and finds the end by NO_MOVE. The vector is a copy, so the
    // caller's list stays as it was, and an empty one becomes just the end mark.
    pv.push_back(NO_MOVE);
    char text[1024];
    formatThinking(text, sizeof text, SearchLine{score, ms, depth, nodes, pv.data(), bound, depth + 3, 1, 12, 0}, uci);
    return text;
}

TEST(ThinkingOutput, BothFormsOfALine) {
    const std::vector<Move> pv = {makeMove(sq("e2"), sq("e4")), makeMove(sq("e7"), sq("e5"))};
    // Scores are quarters of a centipawn, so 1000 shows as 250. The speed is 123456 * 1000 / 2500
    // = 49382.4, cut to 49382.
    EXPECT_EQ(line(1000, 2500, 7, 123456, pv, 1),
              "info depth 7 seldepth 10 multipv 1 score cp 250 nodes 123456 nps 49382 hashfull 12 tbhits 0 time 2500 "
              "pv e2e4 e7e5 ");
    // The two 250s are different fields: the score 1000 / 4, then the time, 2500 ms in hundredths
    // of a second.
    EXPECT_EQ(line(1000, 2500, 7, 123456, pv, 0), "7 250   250  123456\te2e4 e7e5 ");
    // Counting at least 1 ms also keeps the speed from dividing by zero: 1 node in 1 ms gives
    // 1000.
    EXPECT_EQ(line(0, 0, 2, 1, {}, 1),
              "info depth 2 seldepth 5 multipv 1 score cp 0 nodes 1 nps 1000 hashfull 12 tbhits 0 time 1 pv ")
        << "no moves; time 0 shows 1";
    // The xboard form has no speed to work out and shows the time as 0.
    EXPECT_EQ(line(0, 0, 2, 1, {}, 0), "2   0     0       1\t");
    // A bound says so after its score under UCI; xboard has no word for it.
    EXPECT_EQ(line(1000, 2500, 7, 123456, pv, 1, ScoreBound::LOWER),
              "info depth 7 seldepth 10 multipv 1 score cp 250 lowerbound nodes 123456 nps 49382 hashfull 12 tbhits 0 "
              "time 2500 pv e2e4 e7e5 ");
    EXPECT_EQ(line(32697, 2500, 7, 123456, pv, 1, ScoreBound::UPPER),
              "info depth 7 seldepth 10 multipv 1 score mate 2 upperbound nodes 123456 nps 49382 hashfull 12 tbhits 0 "
              "time 2500 pv e2e4 e7e5 ");
    EXPECT_EQ(line(1000, 2500, 7, 123456, pv, 0, ScoreBound::LOWER), "7 250   250  123456\te2e4 e7e5 ");
}

TEST(ThinkingOutput, ScoresInBothForms) {
    struct Case {
        int score;
        const char *uci;
        int xboard;
    };
    // Mate scores lie as many plies below 32700 as the mate is away, and plies are rounded up to
    // moves: 32697 is 3 plies, so mate 2, and -32696 is 4 plies, so mate -2. The xboard form adds
    // 100000 to the moves and keeps the sign. Other scores are divided by 4 towards zero, so -3
    // gives 0 and -5 gives -1.
    const Case cases[] = {
        {32699, "mate 1", 100001},    {32697, "mate 2", 100002}, {-32698, "mate -1", -100001},
        {-32696, "mate -2", -100002}, {-3, "cp 0", 0},           {-5, "cp -1", -1},
        {32000, "cp 8000", 8000},     {400, "cp 100", 100},
    };
    for (const Case &c : cases) {
        char text[32];
        formatUciScore(c.score, text, sizeof text);
        EXPECT_STREQ(text, c.uci) << c.score;
        EXPECT_EQ(xboardScore(c.score), c.xboard) << c.score;
    }
}

TEST(ThinkingOutput, NothingWhilePostingIsOff) {
    const Move pv[] = {makeMove(sq("e2"), sq("e4")), NO_MOVE};
    // The fields left out take their defaults, seen below as seldepth 0, multipv 1, hashfull 0 and
    // tbhits 0.
    const SearchLine shown{100, 10, 3, 77, pv, ScoreBound::EXACT};
    std::atomic<bool> posting{false};
    ThinkingOutput uci(true, posting), xboard(false, posting);
    testing::internal::CaptureStdout();
    uci.bestLine(shown);
    xboard.bestLine(shown);
    uci.rootMoveBound(shown);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Both outputs refer to this one flag, so setting it takes effect on them without building
    // them again.
    posting.store(true);
    testing::internal::CaptureStdout();
    uci.bestLine(shown);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "info depth 3 seldepth 0 multipv 1 score cp 25 nodes 77 nps 7700 hashfull 0 tbhits 0 time 10 pv e2e4 \n");
    // A root move's bound is a line of its own under UCI only; the search shows the best again
    // after one that was.
    testing::internal::CaptureStdout();
    // The result says whether a line was printed; the single line captured below comes from the
    // UCI call.
    EXPECT_FALSE(xboard.rootMoveBound(shown));
    EXPECT_TRUE(uci.rootMoveBound(shown));
    const std::string bounds = testing::internal::GetCapturedStdout();
    EXPECT_EQ(bounds,
              "info depth 3 seldepth 0 multipv 1 score cp 25 nodes 77 nps 7700 hashfull 0 tbhits 0 time 10 pv e2e4 \n");
}

TEST(ThinkingOutput, Stat01Line) {
    const auto context = std::make_unique<SearchContext>();
    context->nodeCount.store(4321);
    context->iterationDepth.store(6);
    context->rootMovesLeft.store(3);
    context->rootMovesTotal.store(20);
    context->currentRootMove.store(makeMove(sq("g1"), sq("f3")));
    testing::internal::CaptureStdout();
    printStat01(*context);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("stat01: ", 0), 0u);
    // The elapsed time stands between the prefix and these fields and varies from run to run, so
    // only the text on either side of it is compared.
    EXPECT_NE(out.find(" 4321 6 3 20 g1f3\n"), std::string::npos) << out;
}

}  // namespace
