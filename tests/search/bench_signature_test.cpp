// The search's signature: torvane-bench's node count over its fixed positions, against the number
// the tree keeps in tests/bench-signature. A change meant to alter the search writes its new count
// there and names it in its commit message as "Bench: N".
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

TEST(BenchSignature, NodeCountIsTheOneKeptInTheTree) {
    std::ifstream kept(TORVANE_BENCH_SIGNATURE);
    unsigned long long signature = 0;
    ASSERT_TRUE(kept >> signature) << "no node count in " << TORVANE_BENCH_SIGNATURE;

    const std::string command = std::string(TORVANE_BINARY_DIR) + "/torvane-bench 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    ASSERT_EQ(pclose(pipe), 0) << out;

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
