// The search's signature: torvane-bench's node count over its fixed positions, against the number
// the tree keeps in tests/bench-signature. A change meant to alter the search writes its new count
// there and names it in its commit message as "Bench: N".
#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

}  // namespace
