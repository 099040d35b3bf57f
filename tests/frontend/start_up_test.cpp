// Start-up through the real binary: banner, configuration beside the binary, options, batch mode.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_process.h"

namespace {

// Runs the engine binary with a few lines of input and compares its exit status and printed text
// with what start-up should give. Each test has its own scratch directory, so a configuration file
// written there affects that test alone. The banner tells the modes apart: command sessions must
// print it, batch runs must not.
const char *BANNER_START = "Torvane 2.1b\n";

TEST(StartUp, BannerThenTablebaseLinesThenCommands) {
    ScratchDir dir;
    EngineRun run = runEngine("ping 1\n", dir);
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.out.rfind(BANNER_START, 0), 0u) << run.out;
    // The second line is stepped over unchecked; everything after it must match exactly, so an
    // extra start-up line fails here.
    size_t notice = run.out.find('\n') + 1;
    size_t tb = run.out.find('\n', notice) + 1;
    EXPECT_EQ(run.out.substr(tb), "TbPath=<>\nInitTb=0\npong 1\n");
}

TEST(StartUp, ConfigurationBesideTheBinaryIsRead) {
    ScratchDir dir;
    // Mixes a comment, an indented lower-case key, spaces around the equals sign and a CR line
    // end; the checks below expect RESIGN and a path without the CR.
    dir.write("torvane.cfg",
              "; test configuration\n  resign=0\nUSE_BOOK=0\nTABLEBASE = /tb/here\r\n"
              "HASHTABLE=10\nNULLEVAL=0.5\nTB_CACHE_SIZE=8\n");
    EngineRun run = runEngine("protover 2\n", dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("TbPath=</tb/here>\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("feature option=\"RESIGN -check 0\"\nfeature option=\"USE_BOOK -check 0\"\n"),
              std::string::npos)
        << run.out;
}

TEST(StartUp, CommandLineOptions) {
    ScratchDir dir;
    EngineRun run = runEngine("ping 1\n", dir, {"-d/some/tb", "-t0", "-h4", "extra", "-x"});
    EXPECT_EQ(run.status, 0);
    // rfind from position 0 matches only at the very start, so the complaint has to come before
    // the banner.
    EXPECT_EQ(run.out.rfind("temps??\nTorvane 2.1b\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("TbPath=</some/tb>\nInitTb=0\npong 1\n"), std::string::npos) << run.out;
}

TEST(StartUp, BatchModeSearchesOnceAndExits) {
    ScratchDir dir;
    dir.write("game.txt", "1. e2e4 e7e5\n2. g1f3\n");
    dir.write("position.txt", "b\nre1\ntd1\nn\nre8\n");
    for (const std::string &option : {"-f" + dir.file("game.txt"), "-p" + dir.file("position.txt")}) {
        EngineRun run = runEngine("ping 1\n", dir, {"-t1", option});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(run.out.find(BANNER_START), std::string::npos) << run.out;
        // The ping is waiting on the input and must stay unanswered.
        EXPECT_EQ(run.out.find("pong"), std::string::npos) << "no command loop in batch mode: " << run.out;
        EXPECT_EQ(run.out.rfind("TbPath=<>\nInitTb=0\n", 0), 0u) << run.out;
        EXPECT_EQ(run.out.find("move "), std::string::npos) << run.out;
    }
}

TEST(StartUp, BatchFilesThatCannotBeReadEndWithStatusOne) {
    ScratchDir dir;
    dir.write("nokings.txt", "b\ntd1\n");
    dir.write("nokings.pgn", "[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n1. e2e4\n");
    for (const std::string &option : {"-p" + dir.file("missing.txt"), "-p" + dir.file("nokings.txt"),
                                      "-f" + dir.file("missing.pgn"), "-f" + dir.file("nokings.pgn")}) {
        EngineRun run = runEngine("", dir, {option});
        EXPECT_EQ(run.status, 1) << option;
        // Whole-output equality: neither banner nor tablebase lines may come before the message.
        EXPECT_EQ(run.out, "fichier??\n") << option;
    }
}

}  // namespace
