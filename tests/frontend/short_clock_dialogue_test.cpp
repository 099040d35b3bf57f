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

// The depth a release build reaches in these budgets; the instrumented builds search several times
// slower, and there a full iteration beyond the first is what the budget still guarantees.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__OPTIMIZE__)
constexpr int REAL_SEARCH_DEPTH = 3;
#else
constexpr int REAL_SEARCH_DEPTH = 6;
#endif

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

TEST_F(ShortClockDialogue, TwoSecondsOnTheClockStillGiveARealSearch) {
    const struct {
        const char *name;
        bool uci;
        std::string setUp;
        const char *go;
        int depth;  // the depth the budget reaches even on a busy machine
    } cases[] = {
        {"UCI, 2 s and 0.1 s a move", true, std::string("uci\nposition fen ") + BACK_RANK + "\nisready\n",
         "go wtime 2000 btime 2000 winc 100 binc 100\n", REAL_SEARCH_DEPTH},
        {"xboard, 10 s and 0.1 s a move, 2 s left", false,
         std::string("xboard\nprotover 2\npost\nlevel 0 0:10 0.1\nsetboard ") + BACK_RANK +
             "\ntime 200\notim 200\nping 1\n",
         "go\n", REAL_SEARCH_DEPTH},
        {"xboard, 10 minutes, 1.5 s left", false,
         std::string("xboard\nprotover 2\npost\nlevel 0 10 0\nsetboard ") + BACK_RANK +
             "\ntime 150\notim 150\nping 1\n",
         "go\n", REAL_SEARCH_DEPTH - 2},  // a twentieth of 1.5 s, less the overhead
    };
    for (const auto &c : cases) {
        EngineProcess engine(binary, dir.path());
        engine.send(c.setUp);
        ASSERT_TRUE(engine.waitFor(c.uci ? "readyok" : "pong 1")) << c.name << "\n" << engine.output();
        const size_t from = engine.output().size();
        engine.send(c.go);
        const std::string keyword = c.uci ? "bestmove " : "move ";
        ASSERT_TRUE(engine.waitFor("\n" + keyword, 10000, from - 1)) << c.name << "\n" << engine.output();
        engine.send("quit\n");
        EXPECT_EQ(engine.finish(), 0);
        const std::string reply = engine.output().substr(from - 1);
        const std::string move = replyMove(reply, keyword);
        EXPECT_FALSE(move.empty()) << c.name << "\n" << reply;
        EXPECT_NE(move, "b2b7") << c.name << ": walks into the back-rank mate\n" << reply;
        EXPECT_GE(deepestThinkingLine(reply, c.uci), c.depth) << c.name << "\n" << reply;
    }
}

// The budgets are kept by the search itself, not only at the 100 ms timer's ticks, so the fastest
// of a few replies comes before the first tick could. The bound on every reply is generous for a
// loaded machine; unloaded they take about 20 ms (movetime) and a few ms (clock).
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
        for (int run = 0; run < 5; ++run) {
            size_t from = engine.output().size();
            engine.send(c.prepare);
            ASSERT_TRUE(engine.waitFor(c.start[0] == 'u' ? "readyok" : "pong 1", 10000, from)) << c.name;
            from = engine.output().size();
            const auto start = std::chrono::steady_clock::now();
            engine.send(c.go);
            ASSERT_TRUE(engine.waitFor(c.keyword, 10000, from)) << c.name << "\n" << engine.output();
            const auto elapsed = std::chrono::steady_clock::now() - start;
            const long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
            EXPECT_LT(ms, 150) << c.name;
            fastest = std::min(fastest, ms);
        }
        EXPECT_LT(fastest, 95) << c.name << ": no faster than the timer's first tick";
        engine.send("quit\n");
        EXPECT_EQ(engine.finish(), 0);
    }
}

// The move overhead is the interface's share of every budget: a second's movetime less 900 ms of
// overhead is answered in a fraction of the time the default 30 ms leave the search.
TEST_F(ShortClockDialogue, MoveOverheadComesOffTheBudget) {
    EngineProcess engine(binary, dir.path());
    engine.send("uci\nsetoption name Move Overhead value 900\nposition startpos moves e2e4\nisready\n");
    ASSERT_TRUE(engine.waitFor("readyok", 10000));
    size_t from = engine.output().size();
    const auto start = std::chrono::steady_clock::now();
    engine.send("go movetime 1000\n");
    ASSERT_TRUE(engine.waitFor("bestmove ", 10000, from)) << engine.output();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 500);
    engine.send("quit\n");
    EXPECT_EQ(engine.finish(), 0);
}

}  // namespace
