// UCI searches that keep their move until the interface asks for it: "go infinite" and "go ponder"
// with "ponderhit" and "stop", the ponder move after "bestmove", and positions without a move.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/dialogue.h"

namespace {

using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class UciPonderDialogue : public ::testing::Test {
protected:
    ScratchDir dir;
    const std::string binary = dir.copyEngine();
};

// Searches that end early (a mate in one, a single legal move, no move at all) still keep their
// best move until "stop". The search's last line ("info nodes ..." at its end, or the mated
// position's "info depth 0") shows that it is over; an isready after it is answered before any
// best move, and the best move comes only after the stop.
TEST_F(UciPonderDialogue, InfiniteSearchKeepsItsMoveUntilStop) {
    const struct {
        const char *fen;
        const char *over;
        const char *bestmove;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "info nodes ", "bestmove a1a8"},
        {"k7/8/8/8/8/p7/P7/K7 w - - 0 1", "info nodes ", "bestmove a1b1"},
        {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", "info depth 0 ", "bestmove 0000"},
    };
    for (const auto &c : cases) {
        EngineProcess engine(binary, dir.path());
        engine.send(std::string("uci\nposition fen ") + c.fen + "\ngo infinite\n");
        ASSERT_FALSE(engine.waitForLine(c.over).empty()) << c.fen << "\n" << engine.output();
        ASSERT_TRUE(engine.roundTrip("isready\n", "readyok\n")) << c.fen << "\n" << engine.output();
        EXPECT_EQ(engine.output().find("bestmove"), std::string::npos) << c.fen << "\n" << engine.output();
        const size_t stopped = engine.output().size();
        engine.send("stop\n");
        EXPECT_EQ(engine.waitForLine("bestmove", WAIT_MS, stopped).substr(0, 13), c.bestmove) << engine.output();
        EXPECT_EQ(engine.finish(), 0);
        EXPECT_EQ(countOf(engine.output(), "bestmove"), 1) << engine.output();
    }
}

// The interface ponders on the move it expects; the engine answers only once that move is
// played ("ponderhit", after which the go line's clock counts) or the ponder is called off.
TEST_F(UciPonderDialogue, PonderSearchWaitsForPonderhitThenSpendsTheGoLinesBudget) {
    EngineProcess engine(binary, dir.path());
    engine.send("uci\nposition startpos moves e2e4 e7e5\ngo ponder wtime 10000 btime 10000\n");
    // The first progress line comes after a second of pondering, longer than the go line's budget.
    ASSERT_FALSE(engine.waitForLine("info nodes ").empty()) << engine.output();
    ASSERT_TRUE(engine.roundTrip("isready\n", "readyok\n")) << engine.output();
    ASSERT_EQ(engine.output().find("bestmove"), std::string::npos) << engine.output();
    size_t before = engine.output().size();
    Clock::time_point hit = Clock::now();
    engine.send("ponderhit\n");
    // A ponder that went on without a budget would not answer at all.
    ASSERT_TRUE(engine.waitFor("bestmove ", WAIT_MS, before)) << engine.output();
    long elapsed = msSince(hit);
    // Ten seconds on the clock buy a fraction of a second (a quarter of one, less than half of
    // one at the most), counted from the ponderhit: not over at once, as it would be counted from
    // the go line, and well within the clock on a busy machine.
    EXPECT_GE(elapsed, 50) << engine.output().substr(before);
    EXPECT_LE(elapsed, 5000) << engine.output().substr(before);
    EXPECT_EQ(engine.output().find("Error"), std::string::npos) << engine.output();
    EXPECT_EQ(engine.finish(), 0);
}

// Ten minutes on the clock would buy some fifteen seconds: a stop ends the ponder without them.
TEST_F(UciPonderDialogue, StopEndsAPonderSearchAtOnce) {
    EngineProcess engine(binary, dir.path());
    engine.send("uci\nposition startpos moves e2e4\ngo ponder wtime 600000 btime 600000\n");
    ASSERT_FALSE(engine.waitForLine("info depth ").empty()) << engine.output();
    ASSERT_TRUE(engine.roundTrip("isready\n", "readyok\n")) << engine.output();
    ASSERT_EQ(engine.output().find("bestmove"), std::string::npos) << engine.output();
    Clock::time_point stop = Clock::now();
    engine.send("stop\n");
    ASSERT_TRUE(engine.waitFor("bestmove ")) << engine.output();
    EXPECT_LE(msSince(stop), 5000);
    EXPECT_EQ(engine.finish(), 0);
}

// A ponderhit that comes before the search has got going still starts the budget.
TEST_F(UciPonderDialogue, PonderhitRightAfterGoPonder) {
    EngineProcess engine(binary, dir.path());
    engine.send("uci\nposition startpos\ngo ponder wtime 4000 btime 4000\nponderhit\n");
    // The budget is a tenth of a second; a ponder left without one would not answer at all.
    EXPECT_TRUE(engine.waitFor("bestmove ", WAIT_MS)) << engine.output();
    EXPECT_EQ(engine.finish(), 0);
}

TEST_F(UciPonderDialogue, BestmoveNamesALegalPonderMove) {
    EngineProcess engine(binary, dir.path());
    engine.send("uci\nposition startpos moves d2d4\ngo depth 5\n");
    const std::string line = engine.waitForLine("bestmove ");
    ASSERT_FALSE(line.empty()) << engine.output();
    const size_t at = engine.output().find("bestmove ");
    ASSERT_EQ(line.size(), std::string("bestmove g8f6 ponder c2c4").size()) << line;
    ASSERT_EQ(line.substr(13, 8), " ponder ") << line;
    // Both moves are played when the interface sends them back: the diagram differs from the one
    // after the best move alone.
    std::string best = "position startpos moves d2d4 " + line.substr(9, 4);
    engine.send(best + " " + line.substr(21, 4) + "\nprint\n" + best + "\nprint\nisready\n");
    ASSERT_TRUE(engine.waitFor("readyok")) << engine.output();
    EXPECT_EQ(engine.finish(), 0);
    const std::string diagrams = engine.output().substr(engine.output().find('\n', at) + 1);
    ASSERT_GE(diagrams.size(), 144u) << diagrams;
    EXPECT_NE(diagrams.substr(0, 72), diagrams.substr(72, 72)) << diagrams;
    EXPECT_EQ(diagrams.find("info string"), std::string::npos) << diagrams;
}

TEST_F(UciPonderDialogue, GoOnAMatedOrStalematedPositionAnswersNullMove) {
    const struct {
        const char *position;
        const char *answer;
    } cases[] = {
        {"startpos moves f2f3 e7e5 g2g4 d8h4", "info depth 0 score mate 0\nbestmove 0000\n"},
        {"fen k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", "info depth 0 score cp 0\nbestmove 0000\n"},
    };
    for (const auto &c : cases) {
        for (const char *go : {"go wtime 1000 btime 1000", "go depth 3"}) {
            EngineProcess engine(binary, dir.path());
            engine.send(std::string("uci\nposition ") + c.position + "\n" + go + "\n");
            ASSERT_FALSE(engine.waitForLine("bestmove").empty()) << c.position << "\n" << engine.output();
            EXPECT_TRUE(engine.output().ends_with(std::string("uciok\n") + c.answer)) << engine.output();
            EXPECT_EQ(engine.finish(), 0);
        }
    }
}

}  // namespace
