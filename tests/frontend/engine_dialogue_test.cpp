// The engine thread seen through the xboard protocol: replies, result lines after its own move,
// stops, analysis and pondering.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/dialogue.h"

namespace {

class EngineDialogue : public Dialogue {};

// Force mode is entered only after the move has arrived; from then on print and undo act on a game
// the engine no longer plays in.
TEST_F(EngineDialogue, GoPlaysTheReplyOnTheGame) {
    EngineProcess engine(dir);
    engine.send("new\nlevel 0 1 0\ntime 6000\notim 6000\ngo\n");
    ASSERT_TRUE(engine.waitFor("move ")) << engine.output();
    engine.send("force\nprint\nundo\nprint\nquit\n");
    EXPECT_EQ(engine.finish(), 0);
    std::string out = withoutStartLines(engine.output());
    // One white move was played and taken back again.
    const std::string start = START_DIAGRAM;
    // Black's two home ranks look the same before and after White's move, so this finds the first
    // diagram printed, whichever move was chosen.
    size_t first = out.find("TCFDRFCT\nPPPPPPPP\n");
    ASSERT_NE(first, std::string::npos) << out;
    // Compares a piece as long as the start diagram: it must differ here, and the search from
    // first + 1 must then find the true start position printed after the undo.
    EXPECT_NE(out.substr(first, start.size()), start) << out;
    EXPECT_NE(out.find(start, first + 1), std::string::npos) << out;
    EXPECT_EQ(countOf(out, "move "), 1) << out;
}

// No go is sent: outside force mode the opponent's move alone makes the engine think and answer
// for Black.
TEST_F(EngineDialogue, OpponentMoveOutsideForceModeGetsAReply) {
    EngineProcess engine(dir);
    engine.send("new\nlevel 0 1 0\ntime 6000\notim 6000\ne2e4\n");
    ASSERT_TRUE(engine.waitFor("move ")) << engine.output();
    EXPECT_EQ(engine.finish(), 0);
}

// Once it has given the result the engine plays no more: "?" would bring out a move it was thinking on.
TEST_F(EngineDialogue, DrawByTheOpponentsMoveGetsNoReply) {
    const std::string out = talk("new\nsetboard 8/8/8/8/8/8/3q4/4K2k w - - 0 1\ne1d2\n?\nping 1\ngo\n?\nping 2\n");
    EXPECT_EQ(out, "1/2-1/2 {Insufficient material}\npong 1\npong 2\n");
}

// Black's king can take the knight on g2, and even if it does not, king and knight cannot mate. So
// the result line is due after whichever move the engine picks.
TEST_F(EngineDialogue, TheEnginesOwnMoveCanEndTheGame) {
    EngineProcess engine(dir);
    engine.send("new\nsetboard K7/8/8/8/8/8/6N1/7k b - - 0 1\ngo\n");
    ASSERT_TRUE(engine.waitFor("1/2-1/2 {Insufficient material}\n")) << engine.output();
    std::string out = engine.output();
    EXPECT_LT(out.find("move "), out.find("1/2-1/2"));
    EXPECT_EQ(engine.finish(), 0);
}

TEST_F(EngineDialogue, GoAfterMateOrWhileThinkingDoesNothing) {
    EngineRun run = runEngine("new\nforce\nf2f3\ne7e5\ng2g4\nd8h4\ngo\ng1f3\n", dir);
    EXPECT_EQ(withoutStartLines(run.out), "0-1 {Black mates}\nIllegal move: g1f3\n");
    // Force mode stays on after the refused go: the legal move below gets no reply.
    run = runEngine("new\nforce\nf2f3\ne7e5\ng2g4\nd8h4\ngo\nundo\na7a6\nping 1\n", dir);
    EXPECT_EQ(withoutStartLines(run.out), "0-1 {Black mates}\npong 1\n");
}

TEST_F(EngineDialogue, QuestionMarkAndPingWhileThinking) {
    EngineProcess engine(dir);
    engine.send("new\nlevel 0 60 0\ntime 600000\notim 600000\ngo\nping 1\n?\nping 2\n");
    ASSERT_TRUE(engine.waitFor("pong 2")) << engine.output();
    std::string out = engine.output();
    // The ping that came while the engine thought is answered after its move, as is the one after "?".
    EXPECT_LT(out.find("move "), out.find("pong 1")) << out;
    EXPECT_LT(out.find("pong 1"), out.find("pong 2")) << out;
    EXPECT_EQ(engine.finish(), 0);
    EXPECT_EQ(countOf(engine.output(), "move "), 1) << engine.output();
}

TEST_F(EngineDialogue, AnalysisRunsUntilExitAndPrintsNoMove) {
    EngineProcess engine(dir);
    engine.send("new\npost\nanalyze\nping 1\n");
    ASSERT_TRUE(engine.waitFor("pong 1"));
    // Moves, undo, new and setboard arrive while the analysis runs and must change its position
    // without ending it; only exit does that. The ping behind them shows that the whole batch was
    // worked through.
    engine.send("e2e4\nundo\nnew\nsetboard 4k3/8/8/8/8/8/8/R3K3 w Q - 0 1\n.\nexit\nping 2\n");
    ASSERT_TRUE(engine.waitFor("pong 2")) << engine.output();
    EXPECT_EQ(engine.finish(), 0);
    std::string out = engine.output();
    EXPECT_EQ(countOf(out, "move "), 0) << out;
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
}

TEST_F(EngineDialogue, PonderingEndsWithTheNextCommand) {
    EngineProcess engine(dir);
    engine.send("new\nhard\npost\nlevel 0 1 0\ntime 6000\notim 6000\ngo\n");
    ASSERT_TRUE(engine.waitFor("move ")) << engine.output();
    // A thinking line after the move: the ponder search is running.
    ASSERT_TRUE(engine.waitFor("\t", WAIT_MS, engine.output().find("move "))) << engine.output();
    engine.send("force\nping 1\n");
    ASSERT_TRUE(engine.waitFor("pong 1")) << engine.output();
    EXPECT_EQ(engine.finish(), 0);
    EXPECT_EQ(countOf(engine.output(), "move "), 1) << engine.output();
}

// Black's lone king against queen and rook: lost by far more than a piece, with no mate inside
// a three-ply search; White's a-pawn moves stay legal whatever the king does.
std::string lostGameReplies(const char *option) {
    return std::string(option) + "new\nsetboard 8/8/8/4k3/8/8/P6R/K6Q b - - 0 1\nsd 3\ngo\n";
}

TEST_F(EngineDialogue, ThirdLostReplyResignsUnlessResigningIsOff) {
    for (const char *option : {"", "option RESIGN=0\n"}) {
        EngineProcess engine(dir);
        engine.send(lostGameReplies(option));
        ASSERT_TRUE(engine.waitFor("move ")) << engine.output();
        engine.send("a2a3\n");
        ASSERT_TRUE(engine.waitFor("move ", WAIT_MS, engine.output().find("move ") + 1)) << engine.output();
        engine.send("a3a4\n");
        ASSERT_TRUE(engine.waitFor("move ", WAIT_MS, engine.output().rfind("move ") + 1)) << engine.output();
        engine.send("ping 1\n");
        ASSERT_TRUE(engine.waitFor("pong 1")) << engine.output();
        EXPECT_EQ(engine.finish(), 0);
        std::string out = engine.output();
        EXPECT_EQ(countOf(out, "move "), 3) << out;
        if (*option == '\0') {
            EXPECT_EQ(countOf(out, "resign\n"), 1) << out;
            EXPECT_LT(out.rfind("move "), out.find("resign\n")) << "the move comes before the resignation";
        } else {
            EXPECT_EQ(countOf(out, "resign\n"), 0) << out;
        }
    }
}

// The reply the engine expects is the second move of the last thinking line before its move.
std::string expectedReply(const std::string &out) {
    // Works backwards from the last move to the nearest tab, behind which the variation stands.
    // For "e2e4 e7e5 g1f3" the first blank is at 4, so the reply is the four characters from 5,
    // "e7e5".
    size_t move = out.rfind("move ");
    size_t lineStart = out.rfind('\t', move);
    if (lineStart == std::string::npos) return "";
    std::string variation = out.substr(lineStart + 1, out.find('\n', lineStart) - lineStart - 1);
    size_t blank = variation.find(' ');
    // Needs at least four characters after the blank: "e2e4 " has length 5, and 4 + 5 is more, so
    // a variation of one move gives an empty string.
    if (blank == std::string::npos || blank + 5 > variation.size()) return "";
    return variation.substr(blank + 1, variation.find(' ', blank + 1) - blank - 1);
}

TEST_F(EngineDialogue, PonderHitAnswersTheExpectedMove) {
    EngineProcess engine(dir);
    engine.send("new\nhard\npost\nlevel 0 1 0\ntime 6000\notim 6000\ngo\n");
    const std::string move = engine.waitForLine("move ");
    ASSERT_FALSE(move.empty()) << engine.output();
    std::string reply = expectedReply(engine.output());
    ASSERT_FALSE(reply.empty()) << engine.output();
    // The ponder's thinking lines count their time from its start: once one shows 2.5 s, longer
    // than the planned time, the ponder result is played at once.
    const size_t pondering = engine.output().find(move) + move.size() + 1;
    const auto longEnough = [](const std::string &line) {
        int depth = 0, score = 0, centiseconds = 0;
        return isXboardThinkingLine(line) &&
               std::sscanf(line.c_str(), "%d %d %d", &depth, &score, &centiseconds) == 3 && centiseconds >= 250;
    };
    ASSERT_NE(engine.waitForLine(longEnough, WAIT_MS, pondering), std::string::npos) << engine.output();
    size_t before = engine.output().size();
    engine.send(reply + "\n");
    ASSERT_TRUE(engine.waitFor("move ", WAIT_MS, before)) << engine.output();
    engine.send("force\nping 1\n");
    ASSERT_TRUE(engine.waitFor("pong 1"));
    EXPECT_EQ(engine.finish(), 0);
    std::string out = engine.output();
    EXPECT_EQ(countOf(out, "move "), 2) << out;
    EXPECT_EQ(out.find("Illegal"), std::string::npos) << out;
}

TEST_F(EngineDialogue, AnalysisFollowsNewPositionsFromSetboardAndEdit) {
    EngineProcess engine(dir);
    // In both positions White's king has a single move.
    engine.send("new\npost\nanalyze\nsetboard k7/8/8/8/8/p7/P7/K7 w - - 0 1\n");
    ASSERT_TRUE(engine.waitFor("\ta1b1 ")) << engine.output();
    engine.send(".\n");
    ASSERT_TRUE(engine.waitFor("stat01: ")) << engine.output();
    size_t before = engine.output().size();
    engine.send("edit\n#\nKH1\nPH2\nc\nKH8\nPH3\n.\n");
    ASSERT_TRUE(engine.waitFor("\th1g1 ", WAIT_MS, before)) << engine.output();
    engine.send("exit\nping 1\n");
    ASSERT_TRUE(engine.waitFor("pong 1"));
    EXPECT_EQ(engine.finish(), 0);
    EXPECT_EQ(countOf(engine.output(), "move "), 0) << engine.output();
}

TEST_F(EngineDialogue, FixedDepthAndTimePerMove) {
    EngineProcess engine(dir);
    engine.send("new\npost\nsd 2\ngo\n");
    ASSERT_TRUE(engine.waitFor("move ")) << engine.output();
    std::string out = withoutStartLines(engine.output());
    // A thinking line starts with its depth, so a line starting with 3 would mean a third
    // iteration.
    EXPECT_EQ(out.find("\n3 "), std::string::npos) << "no iteration beyond depth 2: " << out;
    // With ten minutes for 40 moves the allocation would give about 15 seconds; "st 1" gives one.
    size_t before = engine.output().size();
    engine.send("new\nlevel 40 10 0\ntime 60000\notim 60000\nst 1\ngo\n");
    // 60000 centiseconds over 40 moves are 15 seconds each. Eight seconds leave a slow machine
    // room for the one-second search but end before that allocation would.
    ASSERT_TRUE(engine.waitFor("move ", 8000, before)) << engine.output();
    EXPECT_EQ(engine.finish(), 0);
}

TEST_F(EngineDialogue, PostAndNopostSwitchTheThinkingLines) {
    EngineProcess engine(dir);
    engine.send("new\nsd 2\npost\ngo\n");
    ASSERT_TRUE(engine.waitFor("move ")) << engine.output();
    size_t first = engine.output().find("move ");
    EXPECT_NE(engine.output().rfind('\t', first), std::string::npos) << engine.output();
    engine.send("new\nsd 2\nnopost\ngo\n");
    ASSERT_TRUE(engine.waitFor("move ", WAIT_MS, first + 1)) << engine.output();
    EXPECT_EQ(engine.output().find('\t', first), std::string::npos) << engine.output();
    EXPECT_EQ(engine.finish(), 0);
}

}  // namespace
