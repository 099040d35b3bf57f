// Replies on short clocks through the real binary: a real search however little is left, and no
// reply over its budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>

#include "support/engine_process.h"

namespace {

// White to move; only b2b7 loses at once (c8c1 mates), and the queen is up a rook's worth.
const char *BACK_RANK = "2r3k1/5ppp/8/8/8/8/1Q3PPP/6K1 w - - 0 1";

// The depth a release build reaches in these budgets, with several plies to spare; the instrumented
// builds search several times slower, and there a full iteration beyond the first is what the
// budget still guarantees.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__OPTIMIZE__)
constexpr int REAL_SEARCH_DEPTH = 3;
#else
constexpr int REAL_SEARCH_DEPTH = 6;
#endif

long msSince(std::chrono::steady_clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// The deepest iteration among the thinking lines (UCI "info depth N" or xboard's first number).
int deepestThinkingLine(const std::string &out, bool uci) {
    std::istringstream lines(out);
    std::string line;
    int deepest = 0;
    while (std::getline(lines, line)) {
        int depth = 0;
        if (uci) {
            if (line.rfind("info depth ", 0) == 0) depth = std::atoi(line.c_str() + 11);
        } else if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
            depth = std::atoi(line.c_str());
        }
        if (depth > deepest) deepest = depth;
    }
    return deepest;
}

// The move after the reply's keyword ("bestmove " or "move "), or empty when there is none.
std::string replyMove(const std::string &out, const std::string &keyword) {
    size_t at = out.find("\n" + keyword);
    if (at == std::string::npos) return "";
    at += 1 + keyword.size();
    return out.substr(at, out.find('\n', at) - at);
}

class ShortClockDialogue : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string binary = dir.copyEngine();
};

// A blind reply (the search stopped in its first iteration) takes a millisecond and plays b2b7. A
// real one spends its budget, however busy the machine, and reaches the depth the budget buys. How
// deep a search gets in 137 ms depends on how much of them it had the processor for, so the depth is
// held to only when a reply had the processor for its whole soft budget, and it is enough that one
// of up to five replies reaches it.
TEST_F(ShortClockDialogue, TwoSecondsOnTheClockStillGiveARealSearch) {
    const struct {
        const char *name;
        bool uci;
        std::string setUp;
        const char *go;
        long softMs;  // the soft budget: a blind reply takes a fraction of it
        int depth;
    } cases[] = {
        {"UCI, 2 s and 0.1 s a move", true, std::string("uci\nposition fen ") + BACK_RANK + "\nisready\n",
         "go wtime 2000 btime 2000 winc 100 binc 100\n", 137, REAL_SEARCH_DEPTH},
        {"xboard, 10 s and 0.1 s a move, 2 s left", false,
         std::string("xboard\nprotover 2\npost\nlevel 0 0:10 0.1\nsetboard ") + BACK_RANK +
             "\ntime 200\notim 200\nping 1\n",
         "go\n", 137, REAL_SEARCH_DEPTH},
        {"xboard, 10 minutes, 1.5 s left", false,
         std::string("xboard\nprotover 2\npost\nlevel 0 10 0\nsetboard ") + BACK_RANK +
             "\ntime 150\notim 150\nping 1\n",
         "go\n", 28, REAL_SEARCH_DEPTH - 2},  // the budget of 1.5 s without an increment
    };
    for (const auto &c : cases) {
        bool reached = false, hadTheProcessor = false;
        std::string replies;
        for (int attempt = 0; attempt < 5 && !reached; ++attempt) {
            EngineProcess engine(binary, dir.path());
            engine.send(c.setUp);
            ASSERT_TRUE(engine.waitFor(c.uci ? "readyok" : "pong 1")) << c.name << "\n" << engine.output();
            const size_t from = engine.output().size();
            const double processorBefore = engine.processorMs();
            const auto start = std::chrono::steady_clock::now();
            engine.send(c.go);
            const std::string keyword = c.uci ? "bestmove " : "move ";
            ASSERT_FALSE(engine.waitForLine(keyword, WAIT_MS, from).empty()) << c.name << "\n" << engine.output();
            const long elapsed = msSince(start);
            const double processor = engine.processorMs() - processorBefore;
            engine.send("quit\n");
            EXPECT_EQ(engine.finish(), 0);
            const std::string reply = engine.output().substr(from - 1);
            const std::string move = replyMove(reply, keyword);
            const int deepest = deepestThinkingLine(reply, c.uci);
            const std::string seen = std::to_string(elapsed) + " ms, " + std::to_string(static_cast<long>(processor)) +
                                     " ms on the processor, depth " + std::to_string(deepest) + "\n" + reply;
            EXPECT_FALSE(move.empty()) << c.name << ": " << seen;
            EXPECT_NE(move, "b2b7") << c.name << " walks into the back-rank mate: " << seen;
            EXPECT_GE(elapsed, c.softMs / 2) << c.name << ", a blind reply: " << seen;
            EXPECT_GE(deepest, 2) << c.name << ": " << seen;
            reached = deepest >= c.depth;
            hadTheProcessor = hadTheProcessor || processor >= static_cast<double>(c.softMs);
            replies += seen;
        }
        EXPECT_TRUE(reached || !hadTheProcessor) << c.name << ": not depth " << c.depth << "\n" << replies;
    }
}

// The budgets are kept by the search itself, not only at the 100 ms timer's ticks: no reply uses
// much more of the processor than its budget (1 to 20 ms here), and at least one of a few replies
// comes sooner than the timer's first tick could let it. A busy machine can hold any single reply
// back, so the tries go on until five have been made and one of them was quick (or twenty-five).
TEST_F(ShortClockDialogue, RepliesOnTinyBudgetsComeWithinThem) {
    const struct {
        const char *name;
        const char *start;
        const char *prepare;  // before each go, up to a barrier
        const char *go;
        const char *keyword;
    } cases[] = {
        {"UCI movetime 50", "uci\n", "position startpos moves e2e4\nisready\n", "go movetime 50\n", "bestmove "},
        {"UCI 50 ms on the clock", "uci\n", "position startpos moves e2e4\nisready\n", "go wtime 50 btime 50\n",
         "bestmove "},
        {"xboard st 0.05", "xboard\nprotover 2\n", "new\nst 0.05\nforce\ne2e4\nping 1\n", "go\n", "move "},
        {"xboard 0.5 s on the clock", "xboard\nprotover 2\n", "new\nlevel 0 0:05 0\nforce\ne2e4\ntime 50\nping 1\n",
         "go\n", "move "},
    };
    for (const auto &c : cases) {
        EngineProcess engine(binary, dir.path());
        engine.send(c.start);
        long fastest = 1000000;
        for (int run = 0; run < 25 && (run < 5 || fastest >= 95); ++run) {
            size_t from = engine.output().size();
            engine.send(c.prepare);
            ASSERT_TRUE(engine.waitFor(c.start[0] == 'u' ? "readyok" : "pong 1", WAIT_MS, from)) << c.name;
            from = engine.output().size();
            const double processorBefore = engine.processorMs();
            const auto start = std::chrono::steady_clock::now();
            engine.send(c.go);
            ASSERT_FALSE(engine.waitForLine(c.keyword, WAIT_MS, from).empty()) << c.name << "\n" << engine.output();
            const long ms = msSince(start);
            EXPECT_LT(engine.processorMs() - processorBefore, 100) << c.name << ": searched beyond its budget";
            fastest = std::min(fastest, ms);
        }
        EXPECT_LT(fastest, 95) << c.name << ": no faster than the timer's first tick";
        engine.send("quit\n");
        EXPECT_EQ(engine.finish(), 0);
    }
}

// The move overhead is the interface's share of every budget: five seconds' movetime less 4.5 s of
// overhead is answered in a fraction of the time the default 30 ms leave the search, with seconds
// to spare for a busy machine.
TEST_F(ShortClockDialogue, MoveOverheadComesOffTheBudget) {
    EngineProcess engine(binary, dir.path());
    engine.send("uci\nsetoption name Move Overhead value 4500\nposition startpos moves e2e4\nisready\n");
    ASSERT_TRUE(engine.waitFor("readyok"));
    size_t from = engine.output().size();
    const auto start = std::chrono::steady_clock::now();
    engine.send("go movetime 5000\n");
    ASSERT_TRUE(engine.waitFor("bestmove ", WAIT_MS, from)) << engine.output();
    EXPECT_LT(msSince(start), 2500);
    engine.send("quit\n");
    EXPECT_EQ(engine.finish(), 0);
}

}  // namespace
