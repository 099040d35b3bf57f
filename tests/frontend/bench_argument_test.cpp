// "torvane bench" as a test farm's client runs it: the bench alone, its node count the search's
// signature, its last line the nodes and the nodes per second; no banner, no game log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/dialogue.h"
#include "support/engine_process.h"

namespace {

TEST(BenchArgument, EndsWithTheSignatureNodesAndTheSpeed) {
    std::ifstream kept(TORVANE_BENCH_SIGNATURE);
    std::string signature;
    ASSERT_TRUE(kept >> signature);

    ScratchDir dir;
    // Input that would be commands is never read.
    const EngineRun run = runEngine("uci\nquit\n", dir, {"bench"}, 120000);
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_GE(lines.size(), 4u) << run.out;
    std::smatch last;
    ASSERT_TRUE(std::regex_match(lines.back(), last, std::regex("([0-9]+) nodes ([0-9]+) nps"))) << run.out;
    EXPECT_EQ(last[1].str(), signature) << run.out;
    EXPECT_NE(last[2].str(), "0") << run.out;
    EXPECT_EQ(lines[lines.size() - 4], "Nodes searched: " + signature) << run.out;
    EXPECT_EQ(lines[lines.size() - 2], "Nodes/second: " + last[2].str()) << run.out;
    EXPECT_EQ(run.out.find("Torvane 2.1"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("id name"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("torvane.log")));
}

// Anything else on the command line is the usual start-up, which passes over words without "-".
TEST(BenchArgument, OnlyTheWordAloneRunsTheBench) {
    ScratchDir dir;
    for (const std::vector<std::string> &args : {std::vector<std::string>{"bench", "5"}, {"Bench"}, {"-bench"}}) {
        const EngineRun run = runEngine("ping 7\n", dir, args);
        EXPECT_EQ(run.status, 0) << args[0];
        EXPECT_NE(run.out.find("pong 7\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("nodes"), std::string::npos) << run.out;
    }
}

}  // namespace
