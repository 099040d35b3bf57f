// Commands that stop a running search, seen through the real binary: which of them keep the
// search's move and which drop it, a "go" while pondering, and a "go" that arrives just as the
// previous reply is printed.
#include <gtest/gtest.h>

#include <string>

#include "support/dialogue.h"

namespace {

class StopDialogue : public ::testing::Test {
protected:
    ScratchDir dir;
    const std::string binary = dir.copyEngine();
};

// Five minutes for the whole game: the reply to 1.e4 takes several seconds, so a command sent once
// the first thinking line is out comes while the engine thinks.
const char *THINKING_ON_E4 = "xboard\nprotover 2\nnew\npost\nlevel 0 5 0\ntime 30000\notim 30000\n";

// Waits for the first thinking line after position from: the search is under way.
bool waitForThinking(EngineProcess &engine, size_t from = 0) {
    return engine.waitForLine(isXboardThinkingLine, WAIT_MS, from) != std::string::npos;
}

// An interface that sends one of these while the engine thinks has taken the move from it: the
// engine prints no move and its game is the one it would have without that search.
TEST_F(StopDialogue, CommandsThatTakeTheMoveAwayDropTheSearchsMove) {
    const char *commands[] = {
        "force\ne7e5",
        "new",
        "result 1-0 {White resigns}",
        "undo",
        "remove",
        "setboard 4k3/8/8/8/8/8/8/4K2R w K - 0 1",
        "edit\n#\nKE1\nRH1\nc\nKE8\n.",
    };
    for (const char *command : commands) {
        EngineProcess engine(binary, dir.path());
        engine.send(std::string(THINKING_ON_E4) + "e2e4\n");
        ASSERT_TRUE(waitForThinking(engine)) << command << "\n" << engine.output();
        engine.send(std::string(command) + "\nprint\nping 1\n");
        ASSERT_TRUE(engine.waitFor("pong 1")) << command << "\n" << engine.output();
        EXPECT_EQ(engine.finish(), 0);
        const std::string out = withoutThinkingLines(withoutStartLines(engine.output()));
        EXPECT_EQ(countOf(out, "move "), 0) << command << "\n" << out;
        // The same commands to an engine that never thought about 1.e4.
        EngineRun calm = runEngine(std::string(THINKING_ON_E4) + "force\ne2e4\n" + command + "\nprint\nping 1\n",
                                   dir.path(), {}, binary);
        EXPECT_EQ(out, withoutStartLines(calm.out)) << command;
    }
}

TEST_F(StopDialogue, QuitStillPrintsTheSearchsMove) {
    EngineProcess engine(binary, dir.path());
    engine.send(std::string(THINKING_ON_E4) + "e2e4\n");
    ASSERT_TRUE(waitForThinking(engine)) << engine.output();
    engine.send("quit\n");
    EXPECT_EQ(engine.finish(), 0);
    EXPECT_EQ(countOf(engine.output(), "move "), 1) << engine.output();
}

// While the engine ponders on the opponent's time, "go" tells it to play the side to move now.
TEST_F(StopDialogue, GoWhilePonderingThinksForTheSideToMove) {
    EngineProcess engine(binary, dir.path());
    engine.send("xboard\nprotover 2\nnew\nhard\npost\nlevel 0 1 0\ntime 3000\notim 3000\ne2e4\n");
    const std::string move = engine.waitForLine("move ");
    ASSERT_FALSE(move.empty()) << engine.output();
    // The thinking lines after the move are the ponder's, on the reply it expects.
    ASSERT_TRUE(waitForThinking(engine, engine.output().find(move) + move.size() + 1)) << engine.output();
    size_t before = engine.output().size();
    engine.send("go\n");
    ASSERT_TRUE(engine.waitFor("move ", WAIT_MS, before)) << engine.output();
    engine.send("force\nping 1\n");
    ASSERT_TRUE(engine.waitFor("pong 1")) << engine.output();
    EXPECT_EQ(engine.finish(), 0);
    EXPECT_EQ(countOf(engine.output(), "move "), 2) << engine.output();
    EXPECT_EQ(engine.output().find("Illegal"), std::string::npos) << engine.output();
}

// An interface sends the next go the moment it reads a reply, while the thread that printed it may
// not have ended yet: that go waits for it instead of being lost.
TEST_F(StopDialogue, GoSentAsTheReplyArrivesIsAnswered) {
    EngineProcess engine(binary, dir.path());
    engine.send("uci\nposition startpos moves e2e4\ngo depth 1\n");
    size_t from = 0;
    for (int round = 0; round < 1000; ++round) {
        ASSERT_TRUE(engine.waitFor("bestmove ", WAIT_MS, from)) << "round " << round;
        from = engine.output().find("bestmove ", from) + 1;
        engine.send("go depth 1\n");
    }
    ASSERT_TRUE(engine.waitFor("bestmove ", WAIT_MS, from));
    EXPECT_EQ(engine.finish(), 0);
}

}  // namespace
