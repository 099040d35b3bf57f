// xboard's node clock ("nps") through the real binary: the budgets are spent in nodes, as the
// interface charges them, so what a reply searched is the same on any machine, however busy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/engine_process.h"

namespace {

// A middle game out of the book, with many replies and no quick mate: a search runs to its budget.
const char *MIDDLE_GAME = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 9";

class NodeClockDialogue : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string binary = dir.copyEngine();
};

struct Stat01 {
    long long centiseconds = -1;  // since the last search began
    long long nodes = -1;
};

// The figures of the last search, from a stat01 line asked for now; -1 each when none came.
Stat01 askStat01(EngineProcess &engine) {
    Stat01 stat;
    const size_t from = engine.output().size();
    engine.send(".\n");
    if (!engine.waitFor("stat01: ", 10000, from)) return stat;
    const size_t at = engine.output().find("stat01: ", from);
    char *end = nullptr;
    stat.centiseconds = std::strtoll(engine.output().c_str() + at + 8, &end, 10);
    stat.nodes = std::strtoll(end, nullptr, 10);
    return stat;
}

// The budgets in nodes: milliseconds × rate / 1000. A fixed time keeps back the latency (30 ms) and
// a hundredth of itself; a clock is shared as at normal controls. The search looks at its node limit
// every 64 nodes and at the soft budget every 1024.
TEST_F(NodeClockDialogue, BudgetsAreSpentInNodes) {
    const struct {
        const char *name;
        const char *clock;
        long long least, most;
    } cases[] = {
        // 10,000 ms - 30 - 100 = 9870 ms: 98,700 nodes, where the whole 10 s would be 100,000.
        {"st 10 at 10,000 nodes a second", "nps 10000\nst 10\n", 98700 - 1024, 98700 + 64},
        // A minute for the game: a fortieth (1500 ms) soft, half as much again (2250 ms) hard.
        {"a minute at 100,000 nodes a second", "level 0 1 0\nnps 100000\ntime 6000\notim 6000\n", 150000, 225000 + 64},
        // 40 moves in 5 minutes, 30 s left: (30,000 - 2000) / 40 = 700 ms soft, 1050 ms hard.
        {"40 moves in 5 minutes at 20,000 nodes a second", "level 40 5 0\nnps 20000\ntime 3000\notim 3000\n", 14000,
         21000 + 64},
    };
    for (const auto &c : cases) {
        EngineProcess engine(binary, dir.path());
        engine.send(std::string("xboard\nprotover 2\nnew\n") + c.clock + "setboard " + MIDDLE_GAME + "\nping 1\n");
        ASSERT_TRUE(engine.waitFor("pong 1")) << c.name << "\n" << engine.output();
        const size_t from = engine.output().size();
        engine.send("go\n");
        ASSERT_TRUE(engine.waitFor("move ", 120000, from)) << c.name << "\n" << engine.output();
        const long long nodes = askStat01(engine).nodes;
        EXPECT_GE(nodes, c.least) << c.name << "\n" << engine.output();
        EXPECT_LE(nodes, c.most) << c.name << "\n" << engine.output();
        engine.send("quit\n");
        EXPECT_EQ(engine.finish(), 0) << c.name;
    }
}

// With pondering on, the engine does not ponder on a node clock: the interface would charge the
// ponder search's nodes, shown in the reply's thinking line, to the engine's clock. Asked again
// and again until the engine's own clock is half a second past the reply's search, the figures
// stay the reply's own (960 ms at 10,000 a second); a ponder search, begun a tenth of a second
// after the reply, would have started them afresh.
TEST_F(NodeClockDialogue, NoPonderingOnANodeClock) {
    EngineProcess engine(binary, dir.path());
    engine.send(std::string("xboard\nprotover 2\nnew\nhard\npost\nnps 10000\nst 1\nsetboard ") + MIDDLE_GAME +
                "\nping 1\n");
    ASSERT_TRUE(engine.waitFor("pong 1")) << engine.output();
    const size_t from = engine.output().size();
    engine.send("go\n");
    ASSERT_TRUE(engine.waitFor("move ", 120000, from)) << engine.output();
    const long long replyCentiseconds = askStat01(engine).centiseconds;
    for (;;) {
        const Stat01 stat = askStat01(engine);
        ASSERT_GE(stat.nodes, 9600 - 1024) << engine.output().substr(from);
        ASSERT_LE(stat.nodes, 9600 + 64) << engine.output().substr(from);
        ASSERT_GE(stat.centiseconds, replyCentiseconds) << engine.output().substr(from);
        if (stat.centiseconds >= replyCentiseconds + 50) break;
    }
    engine.send("quit\n");
    EXPECT_EQ(engine.finish(), 0);
}

// A node rate of 0, and a new game, give the wall clock back. Left at a billion nodes a second,
// the 0.2 s move would take a minute or more.
TEST_F(NodeClockDialogue, RateZeroAndNewGameGiveTheWallClockBack) {
    const struct {
        const char *name;
        const char *after;
    } cases[] = {
        {"nps 0", "nps 0\n"},
        {"new", "new\n"},
    };
    for (const auto &c : cases) {
        EngineProcess engine(binary, dir.path());
        engine.send(std::string("xboard\nprotover 2\nnew\nnps 1000000000\n") + c.after + "setboard " + MIDDLE_GAME +
                    "\nst 0.2\nping 1\n");
        ASSERT_TRUE(engine.waitFor("pong 1")) << c.name << "\n" << engine.output();
        const size_t from = engine.output().size();
        engine.send("go\n");
        EXPECT_TRUE(engine.waitFor("move ", 30000, from)) << c.name << "\n" << engine.output();
        engine.send("quit\n");
        EXPECT_EQ(engine.finish(), 0) << c.name;
    }
}

}  // namespace
