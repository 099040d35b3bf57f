// The engine's words as interfaces read them, through the real binary: echoes of what was sent,
// the ponder move announced, pongs in their place, the handshake of later protocol versions and
// UCI's debug and register lines, and one name for the engine.
#include <gtest/gtest.h>

#include <string>

#include "support/dialogue.h"

namespace {

class XboardTextDialogue : public Dialogue {
protected:
    // The line of the output that begins with the prefix, without it; empty when there is none.
    static std::string lineAfter(const std::string &out, const std::string &prefix, size_t from = 0) {
        size_t at = out.find(prefix, from);
        if (at == std::string::npos) return "";
        at += prefix.size();
        return out.substr(at, out.find('\n', at) - at);
    }
};

TEST_F(XboardTextDialogue, ErrorLinesEchoTheCommandAsReceived) {
    EXPECT_EQ(talk("Frobnicate 300000\nHello World\nNf3\nnew\nforce\nE2e5\ne7E8q\nlevel garbage\nLevel 40\n"
                   "setboard k7/4P3/8/8/8/8/8/4K3 w - - 0 1\ne7e8\nd1D2\n"),
              "Error (unknown command): Frobnicate 300000\n"
              "Error (unknown command): Hello World\n"
              "Error (unknown command): Nf3\n"
              "Illegal move: E2e5\n"
              "Illegal move: e7E8q\n"
              "Error (command not legal): level garbage\n"
              "Error (command not legal): Level 40\n"
              "Illegal move (promote?): e7e8\n"
              "Illegal move: d1D2\n");
    // UCI's text lines echo the same way.
    const std::string out = talk("uci\nFoo Bar\nposition startpos\ne2E5\nisready\n");
    EXPECT_EQ(out.substr(out.find("uciok\n") + 6),
              "info string Error (unknown command): Foo Bar\ninfo string Illegal move: e2E5\nreadyok\n");
}

TEST_F(XboardTextDialogue, LaterProtocolVersionsGetTheVersionTwoHandshake) {
    const std::string two = talk("protover 2\n");
    ASSERT_NE(two.find("feature done=1\n"), std::string::npos) << two;
    for (const char *version : {"protover 3", "protover 10", "PROTOVER 3", "protover 2 "})
        EXPECT_EQ(talk(std::string(version) + "\n"), two) << version;
    EXPECT_EQ(talk("protover 1\nprotover\nprotover 3x\n"),
              "Error (unknown command): protover 1\nError (unknown command): protover\n"
              "Error (unknown command): protover 3x\n");
}

TEST_F(XboardTextDialogue, UciDebugAndRegisterAreTakenQuietly) {
    const std::string out =
        talk("uci\ndebug on\ndebug off\ndebug\nregister later\nregister name Some Body code 1234\nisready\n");
    EXPECT_EQ(out.substr(out.find("uciok\n") + 6), "readyok\n");
    // They are UCI's words: xboard knows none of them.
    EXPECT_EQ(talk("debug on\n"), "Error (unknown command): debug on\n");
}

TEST_F(XboardTextDialogue, BannerNamesTheEngineAsTheHandshakesDo) {
    EngineRun run = runEngine("uci\n", dir);
    const std::string banner = run.out.substr(0, run.out.find('\n'));
    EXPECT_EQ(lineAfter(run.out, "id name "), banner) << run.out;
    run = runEngine("protover 2\n", dir);
    EXPECT_EQ(lineAfter(run.out, "feature myname=\"").substr(0, banner.size() + 1), banner + "\"") << run.out;
}

// A ping that comes while the engine thinks about its own move is answered after that move;
// while it ponders or analyses, at once.
TEST_F(XboardTextDialogue, PingWhileThinkingIsAnsweredAfterTheMove) {
    EngineProcess engine(dir);
    engine.send("xboard\nprotover 2\nnew\nlevel 0 60 0\ntime 600000\notim 600000\ngo\nping 1\n.\n");
    // "." is answered at once: by then the ping has been read.
    ASSERT_TRUE(engine.waitFor("stat01: ")) << engine.output();
    EXPECT_EQ(engine.output().find("pong 1"), std::string::npos) << engine.output();
    engine.send("?\nping 2\n");
    ASSERT_TRUE(engine.waitFor("pong 2\n")) << engine.output();
    std::string out = engine.output();
    ASSERT_NE(out.find("pong 1\n"), std::string::npos) << out;
    EXPECT_LT(out.find("move "), out.find("pong 1\n")) << out;
    EXPECT_LT(out.find("pong 1\n"), out.find("pong 2\n")) << out;

    // A move that "force" drops still leaves the ping its answer, before the next one's.
    size_t from = out.size();
    engine.send("new\ngo\nping 3\nforce\nping 4\n");
    ASSERT_TRUE(engine.waitFor("pong 4\n", 10000, from)) << engine.output();
    EXPECT_EQ(engine.output().substr(from), "pong 3\npong 4\n");

    // An analysis never ends on its own: the pong comes while it runs.
    from = engine.output().size();
    engine.send("analyze\nping 5\n");
    ASSERT_TRUE(engine.waitFor("pong 5\n", 10000, from)) << engine.output();
    engine.send("exit\n");
    EXPECT_EQ(engine.finish(), 0);
    EXPECT_EQ(countOf(engine.output(), "move "), 1) << engine.output();
}

// Pondering: the move it expects of the opponent comes as a hint before the thinking lines that
// begin after it, and a ping then is answered at once.
TEST_F(XboardTextDialogue, PonderingStartsWithItsHint) {
    EngineProcess engine(dir);
    engine.send("xboard\nprotover 2\nnew\nhard\npost\nlevel 0 1 0\ntime 6000\notim 6000\ngo\n");
    ASSERT_TRUE(engine.waitFor("move ")) << engine.output();
    const size_t move = engine.output().find("move ");
    // The last thinking line before the move: its second move is the reply the engine expects.
    const std::string before = engine.output().substr(0, move);
    const size_t tab = before.rfind('\t');
    ASSERT_NE(tab, std::string::npos) << before;
    const std::string line = before.substr(tab + 1, before.find('\n', tab) - tab - 1);
    const size_t blank = line.find(' ');
    ASSERT_NE(blank, std::string::npos) << line;
    const std::string expected = line.substr(blank + 1, line.find(' ', blank + 1) - blank - 1);

    ASSERT_TRUE(engine.waitFor("Hint: ", 10000, move)) << engine.output();
    ASSERT_TRUE(engine.waitFor("\t", 10000, engine.output().find("Hint: ", move))) << engine.output();
    std::string out = engine.output();
    EXPECT_EQ(lineAfter(out, "Hint: ", move), expected) << out;
    // Nothing of the ponder search comes before its hint.
    EXPECT_EQ(out.find('\t', move), out.find('\t', out.find("Hint: ", move))) << out;

    size_t from = out.size();
    engine.send("ping 1\n");
    ASSERT_TRUE(engine.waitFor("pong 1\n", 10000, from)) << engine.output();
    engine.send("force\nquit\n");
    EXPECT_EQ(engine.finish(), 0);
    EXPECT_EQ(countOf(engine.output(), "move "), 1) << engine.output();
    EXPECT_EQ(countOf(engine.output(), "Hint: "), 1) << engine.output();
}

}  // namespace
