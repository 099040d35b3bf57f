// Searches on several threads seen through the real binary: the thread count from the command line
// and the protocols, legal moves from searches with helpers, and stops, pondering and analysis that
// end every helper with the search and give exactly one reply each.
#include <gtest/gtest.h>

#include <string>

#include "board/game.h"
#include "support/coordinate_moves.h"
#include "support/dialogue.h"

namespace {

class ThreadsDialogue : public ::testing::Test {
protected:
    ScratchDir dir;
    const std::string binary = dir.copyEngine();
};

// The move after the last "bestmove " of the text, "" when there is none.
std::string lastBestMove(const std::string &out) {
    const size_t at = out.rfind("bestmove ");
    if (at == std::string::npos) return "";
    const size_t start = at + 9;
    return out.substr(start, out.find_first_of(" \n", start) - start);
}

// Whether the move is legal after the moves from the start position.
bool legalAfter(const std::string &moves, const std::string &move) {
    Game g;
    constructGame(g);
    const bool legal = playMoves(g, moves) && !move.empty() && playMoves(g, move);
    destroyGame(g);
    return legal;
}

TEST_F(ThreadsDialogue, TheCommandLineSetsTheCountThatUciShows) {
    const struct {
        const char *option;
        const char *shown;
    } cases[] = {
        {"-c6", "option name Threads type spin default 6 min 1 max 64\n"},
        {"-c0", "option name Threads type spin default 1 min 1 max 64\n"},
        {"-c1000", "option name Threads type spin default 64 min 1 max 64\n"},
    };
    for (const auto &c : cases) {
        EngineRun run = runEngine("uci\n", dir.path(), {c.option}, binary);
        EXPECT_NE(run.out.find(c.shown), std::string::npos) << c.option << "\n" << run.out;
    }
}

// The helpers share the table with the main search; whatever they store, the main search's move
// is legal, and the nodes it reports count theirs too.
TEST_F(ThreadsDialogue, SearchesWithHelpersPlayLegalMoves) {
    const char *lines[] = {"", "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6", "d2d4 g8f6 c2c4 e7e6 b1c3 f8b4"};
    for (const char *moves : lines) {
        EngineProcess engine(binary, dir.path());
        engine.send(std::string("uci\nsetoption name Threads value 4\nsetoption name OwnBook value false\n") +
                    "position startpos" + (*moves ? std::string(" moves ") + moves : "") + "\ngo depth 8\n");
        ASSERT_TRUE(engine.waitFor("bestmove ", WAIT_MS)) << moves << "\n" << engine.output();
        EXPECT_EQ(engine.finish(), 0);
        const std::string best = lastBestMove(engine.output());
        EXPECT_TRUE(legalAfter(moves, best)) << moves << ": " << best;
        EXPECT_NE(engine.output().find("info depth 8 "), std::string::npos) << engine.output();
    }
}

// A stop that comes at any moment of a search with helpers (before they start, while they run,
// after the main search has ended) gives one reply, and the next search starts cleanly.
TEST_F(ThreadsDialogue, StopsAndGoesInQuickSuccessionGiveOneReplyEach) {
    EngineProcess engine(binary, dir.path());
    engine.send("uci\nsetoption name Threads value 4\nsetoption name OwnBook value false\nposition startpos\n");
    constexpr int ROUNDS = 40;
    std::string script;
    for (int i = 0; i < ROUNDS; ++i) {
        script += i % 4 == 3 ? "go depth 4\n" : "go infinite\n";
        if (i % 2 == 1) script += "isready\n";
        script += "stop\n";
    }
    engine.send(script + "ucinewgame\nposition startpos moves e2e4\ngo depth 6\n");
    // The replies come in the order of the searches; the last one answers the search after e2e4.
    ASSERT_TRUE(engine.waitForCount("bestmove ", ROUNDS + 1)) << countOf(engine.output(), "bestmove ") << " replies\n"
                                                              << engine.output();
    EXPECT_EQ(engine.finish(), 0);
    EXPECT_EQ(countOf(engine.output(), "bestmove "), ROUNDS + 1) << engine.output();
    EXPECT_TRUE(legalAfter("e2e4", lastBestMove(engine.output())));
}

// Pondering and analysis run their helpers until the interface ends them.
TEST_F(ThreadsDialogue, PonderingAndAnalysisWithHelpers) {
    {
        EngineProcess engine(binary, dir.path());
        engine.send(
            "uci\nsetoption name Threads value 4\nposition startpos moves e2e4\ngo ponder wtime 2000 btime "
            "2000\nisready\n");
        ASSERT_TRUE(engine.waitFor("readyok"));
        // The first progress line comes after a second of pondering, ten times the go line's budget.
        ASSERT_FALSE(engine.waitForLine("info nodes ").empty()) << engine.output();
        ASSERT_TRUE(engine.roundTrip("isready\n", "readyok\n")) << engine.output();
        EXPECT_EQ(engine.output().find("bestmove"), std::string::npos) << "no reply before ponderhit";
        engine.send("ponderhit\n");
        ASSERT_TRUE(engine.waitFor("bestmove ")) << engine.output();
        EXPECT_TRUE(legalAfter("e2e4", lastBestMove(engine.output()))) << engine.output();
        EXPECT_EQ(engine.finish(), 0);
        EXPECT_EQ(countOf(engine.output(), "bestmove "), 1);
    }
    {
        // xboard: the thread count from "cores", an analysis ended by "exit", then a move on the
        // engine's own clock that it plays and ponders after.
        EngineProcess engine(binary, dir.path());
        engine.send("xboard\nprotover 2\ncores 4\nnew\nforce\ne2e4\npost\nanalyze\n");
        ASSERT_NE(engine.waitForLine(isXboardThinkingLine), std::string::npos) << engine.output();
        engine.send("exit\nping 1\n");
        ASSERT_TRUE(engine.waitFor("pong 1")) << engine.output();
        const size_t afterAnalysis = engine.output().find("pong 1");
        EXPECT_EQ(engine.output().find("Error"), std::string::npos) << engine.output();
        EXPECT_EQ(engine.output().find("move "), std::string::npos) << "analysis plays nothing";
        engine.send("hard\nsd 5\ngo\n");
        const std::string move = engine.waitForLine("move ", WAIT_MS, afterAnalysis);
        ASSERT_FALSE(move.empty()) << engine.output();
        // The thinking lines after the move are the ponder's: "?" comes while it runs.
        const size_t pondering = engine.output().find(move, afterAnalysis) + move.size() + 1;
        ASSERT_NE(engine.waitForLine(isXboardThinkingLine, WAIT_MS, pondering), std::string::npos) << engine.output();
        engine.send("?\nping 2\n");
        ASSERT_TRUE(engine.waitFor("pong 2")) << engine.output();
        EXPECT_EQ(engine.finish(), 0);
        EXPECT_EQ(countOf(engine.output().substr(afterAnalysis), "move "), 1) << engine.output();
    }
}

}  // namespace
