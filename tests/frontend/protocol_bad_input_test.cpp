// Protocol lines that are far too long, numbers beyond every range, truncated commands, and
// commands fired faster than any search can finish, all through the real engine binary. The
// engine answers what it can, goes on unchanged otherwise, and never dies or stops answering.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/dialogue.h"

namespace {

const char *const AFTER_E4_DIAGRAM = "TCFDRFCT\nPPPPPPPP\n........\n........\n....p...\n........\npppp.ppp\ntcfdrfct\n";

class BadInputDialogue : public Dialogue {
protected:
    // Oversized table requests are granted up to half of the memory: these engines plan with a
    // small machine, so that tests running side by side never take the real one's memory.
    void SetUp() override { setenv("TORVANE_PHYSICAL_MEMORY_MB", "256", 1); }
    void TearDown() override { unsetenv("TORVANE_PHYSICAL_MEMORY_MB"); }
};

TEST_F(BadInputDialogue, OversizedLinesAreAnsweredAndTheLoopGoesOn) {
    // Each long line is sent alone and its echo read before the next: a pipe holds far less.
    EngineProcess engine(dir);
    engine.send(std::string(2 << 20, 'x'));
    ASSERT_TRUE(engine.waitFor("x\n", WAIT_MS)) << engine.output().substr(0, 300);
    // the long line is echoed whole, the blank one as an empty command
    EXPECT_NE(engine.output().find("Error (unknown command): " + std::string(2 << 20, 'x') + "\n"), std::string::npos);
    size_t from = engine.output().size();
    engine.send(std::string(100000, ' '));
    ASSERT_TRUE(engine.waitFor(std::string(1000, ' ') + "\n", WAIT_MS, from));
    EXPECT_EQ(engine.output().substr(from), "Error (unknown command): " + std::string(100000, ' ') + "\n");
    from = engine.output().size();
    // the padded move is played; the refused position leaves the game as it was
    engine.send("new\nforce\ne2e4" + std::string(1 << 20, ' ') + "\nprint\nsetboard " + std::string(1 << 20, 'K') +
                "\nprint\nping 1\n");
    ASSERT_TRUE(engine.waitFor("pong 1\n", WAIT_MS, from)) << engine.output().substr(from, 2000);
    EXPECT_EQ(engine.output().substr(from), std::string(AFTER_E4_DIAGRAM) + "tellusererror Illegal position: " +
                                                std::string(1 << 20, 'K') + "\n" + AFTER_E4_DIAGRAM + "pong 1\n");
    engine.send("quit\n");
    EXPECT_EQ(engine.finish(60000), 0);
}

TEST_F(BadInputDialogue, TruncatedCommandsChangeNothing) {
    const std::string out = talk(
        "new\nforce\nsetboard\nsetboard \nsetboard 4k3/8/8/3pP3/8/8/8/4K3 w - d\nprint\n"
        "new\nforce\nlevel 40\nlevel 40 0:\nlevel 4 5:\ntime\notim\nst\nsd\nmemory\nmemory \n"
        "egtpath\negtpath nalimov\nresult\nping\nprint\n");
    // setboard without a board, and the cut en-passant field
    EXPECT_EQ(countOf(out, "tellusererror Illegal position\n"), 2) << out;
    EXPECT_NE(out.find("pong\n" + std::string(START_DIAGRAM)), std::string::npos) << out;
}

// Numbers far beyond what their fields hold: clocks, levels, fixed searches, table sizes. None may
// overflow into undefined arithmetic, and the search must still answer "?".
TEST_F(BadInputDialogue, NumbersBeyondEveryRange) {
    EngineProcess engine(dir);
    engine.send(
        "xboard\nprotover 2\noption USE_BOOK=0\nnew\n"
        "memory 99999999999999999999\nmemory -99999999999999999999\nmemory 9223372036854775807\nmemory 1\n"
        "level 99999999999 99999999999 99999999999\nlevel 40 0:99999999999 1e308\nlevel -5 -5 -5\n"
        "level 40 99999999999:99999999999 nan\nlevel 2147483647 35791395 2147483647\n"
        "time 99999999999999999999\notim -99999999999999999999\ntime -99999999999\n"
        "st 99999999999\nsd 99999999999\nst 2147483647\nsd 2147483647\n"
        "option USE_BOOK=99999999999999999999 RESIGN=-99999999999999999999\noption USE_BOOK=0\n"
        "ping 1\ngo\nping 2\n?\n");
    // The ping that came while the engine thought is answered after its move.
    ASSERT_TRUE(engine.waitFor("pong 2\n", WAIT_MS)) << engine.output();
    ASSERT_LT(engine.output().find("move "), engine.output().find("pong 2\n")) << engine.output();
    engine.send("new\nlevel 40 5 0\ntime 99999999999\notim 99999999999\nsd 9999\ngo\nping 3\n?\nping 4\n");
    ASSERT_TRUE(engine.waitFor("pong 3\n", WAIT_MS)) << engine.output();
    ASSERT_TRUE(engine.waitFor("pong 4\n", WAIT_MS)) << engine.output();
    engine.send("quit\n");
    EXPECT_EQ(engine.finish(60000), 0) << engine.output();
    EXPECT_EQ(countOf(engine.output(), "move "), 2) << engine.output();
}

TEST_F(BadInputDialogue, UciLinesBeyondEveryRange) {
    std::string manyMoves = "position startpos moves";
    for (int i = 0; i < 5000; ++i)
        manyMoves += i % 4 == 0 ? " g1f3" : i % 4 == 1 ? " g8f6" : i % 4 == 2 ? " f3g1" : " f6g8";
    EngineProcess engine(dir);
    engine.send(
        "uci\nsetoption name Hash value 99999999999999999999\nsetoption name Hash value -99999999999999999999\n"
        "setoption name Hash value 1\nsetoption name Hash value\nsetoption name\nsetoption\n"
        "position\nposition fen\nposition fen \nposition fen 8/8/8 w\nposition fen 4k3/8/8/8/8/8/8/4K3 w - e\n"
        "position startpos moves\nposition startpos moves e2e4 zz9 e7e5 e1e1 \xff\xfe e2e4" +
        std::string(100000, ' ') + "\n" + manyMoves + "\nisready\n");
    ASSERT_TRUE(engine.waitFor("readyok\n", WAIT_MS)) << engine.output();
    const std::string searches[] = {
        "go wtime 99999999999999999999 btime -99999999999999999999 winc 99999999999 binc -99999999999 "
        "movestogo 99999999999",
        "go wtime 1 btime 1 movestogo -99999999999",
        "go movetime 99999999999999",
        "go movetime -99999999999999",
        "go depth 99999999999",
        "go depth 2147483647 movetime 2147483647",
        "go wtime",
        "go infinite depth -1 nodes 99999999999999999999 mate 99999999999",
    };
    for (const std::string &go : searches) {
        const size_t from = engine.output().size();
        // isready is answered while the engine searches: the stop finds the search begun (or over).
        engine.send("position startpos moves e2e4 e7e5\n" + go + "\nisready\n");
        ASSERT_TRUE(engine.waitFor("readyok\n", WAIT_MS, from)) << go << "\n" << engine.output().substr(from);
        engine.send("stop\nisready\n");
        ASSERT_TRUE(engine.waitFor("bestmove ", WAIT_MS, from)) << go << "\n" << engine.output().substr(from);
        ASSERT_TRUE(engine.waitFor("readyok\n", WAIT_MS, engine.output().find("readyok\n", from) + 1)) << go;
    }
    engine.send("quit\n");
    EXPECT_EQ(engine.finish(60000), 0) << engine.output();
}

// Command-line words beyond their ranges, cut short, or naming what cannot be read.
TEST_F(BadInputDialogue, CommandLineWordsBeyondTheirRanges) {
    const std::vector<std::string> words = {"-t99999999999999999999",
                                            "-t300000000",
                                            "-h99999999999999999999",
                                            "-h-99999999999999999999",
                                            "-d" + std::string(100000, 'x'),
                                            "-",
                                            "-x",
                                            "--",
                                            "-t",
                                            "-h",
                                            "-d",
                                            std::string(100000, 'w')};
    EngineRun run = runEngine("ping 1\n", dir, words);
    EXPECT_EQ(run.status, 0) << run.out.substr(0, 300);
    EXPECT_TRUE(run.out.ends_with("pong 1\n")) << run.out.substr(0, 300);
    EXPECT_NE(run.out.find("temps??\n"), std::string::npos);

    // batch files that cannot be read: a directory, a name too long for any file system
    const std::string refused[] = {"-p" + dir.path(), "-p" + std::string(100000, 'p'), "-f" + std::string(100000, 'f'),
                                   "-p", "-f"};
    for (const std::string &word : refused) {
        EngineRun batch = runEngine("", dir, {word});
        EXPECT_EQ(batch.status, 1) << word.substr(0, 40);
        EXPECT_EQ(batch.out, "fichier??\n") << word.substr(0, 40);
    }
}

// Commands that start, stop and restart the engine thread as fast as the loop can read them. Every
// ping is answered, in order, and the engine ends cleanly: the thread sanitizer build runs this.
TEST_F(BadInputDialogue, RapidFireStartsAndStopsOfTheEngineThread) {
    std::string script = "xboard\nprotover 2\noption USE_BOOK=0\nlevel 0 1 0\n";
    const int rounds = 25;
    for (int i = 0; i < rounds; ++i) {
        script += "new\ngo\n?\nping " + std::to_string(i) + "\n";
        script += "analyze\nexit\nanalyze\nundo\nnew\nexit\n";
        script += "hard\nnew\nforce\ne2e4\ngo\nping " + std::to_string(1000 + i) + "\n?\neasy\n";
        script += "post\n.\nnopost\nsetboard 4k3/8/8/8/8/8/8/4K2R b K - 0 1\ngo\n?\nremove\nundo\n";
    }
    const std::string out = talk(script + "quit\n", 120000);
    size_t at = 0;
    for (int i = 0; i < rounds; ++i) {
        size_t pong = out.find("pong " + std::to_string(i) + "\n", at);
        ASSERT_NE(pong, std::string::npos) << i << "\n" << out.substr(at, 2000);
        size_t other = out.find("pong " + std::to_string(1000 + i) + "\n", pong);
        ASSERT_NE(other, std::string::npos) << i << "\n" << out.substr(pong, 2000);
        at = other;
    }
}

}  // namespace
