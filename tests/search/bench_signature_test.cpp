// The search's signature: torvane-bench's node count over its fixed positions, against the number
// the tree keeps in tests/bench-signature. A change meant to alter the search writes its new count
// there and names it in its commit message as "Bench: N".
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/dialogue.h"
#include "support/tool_run.h"

namespace {

TEST(BenchSignature, NodeCountIsTheOneKeptInTheTree) {
    std::ifstream kept(TORVANE_BENCH_SIGNATURE);
    unsigned long long signature = 0;
    ASSERT_TRUE(kept >> signature) << "no node count in " << TORVANE_BENCH_SIGNATURE;

    const ToolRun run = runTool("torvane-bench", "");
    const std::string out = run.out + run.err;
    ASSERT_EQ(run.status, 0) << out;

    const std::string label = "Nodes searched: ";
    const size_t at = out.find(label);
    ASSERT_NE(at, std::string::npos) << out;
    const unsigned long long nodes = std::stoull(out.substr(at + label.size()));
    EXPECT_EQ(nodes, signature) << "torvane-bench searched " << nodes << " nodes; if the search is meant to change, "
                                << "write that number into tests/bench-signature and \"Bench: " << nodes
                                << "\" into the commit message\n"
                                << out;
}

// The thread mode searches the speed positions to the depth on the threads asked for.
TEST(BenchThreads, EveryPositionReachesTheDepthOnTheThreads) {
    const ToolRun run = runTool("torvane-bench", "--threads 3 5");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(countOf(run.out, "depth  5 nodes"), 5) << run.out;
    EXPECT_NE(run.out.find("Threads: 3\nDepth: 5\n"), std::string::npos) << run.out;
    for (const char *refused : {"--threads 0", "--threads 65", "--threads two"})
        EXPECT_EQ(runTool("torvane-bench", refused).status, 2) << refused;
}

}  // namespace
