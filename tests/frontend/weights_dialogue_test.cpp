// The weights through the real binary: the built-in set as a file searches exactly as no file does,
// a file that is wrong is refused by its line and changes nothing, a changed set (the shipped fitted
// one among them) changes the search, and "eval" prints the terms of the position in both protocols.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "eval/evaluation_weights.h"
#include "eval/weights_file.h"
#include "support/engine_process.h"

namespace {

const char *POSITION = "position fen r1bq1rk1/pp1nbppp/2p1p3/3n2B1/2BP4/2N1PN2/PP3PPP/2RQK2R w K - 1 10";

// The nodes of the "info depth D" line of the search that the script ends with.
long nodesAtDepth(const std::string &out, int depth) {
    const std::string head = "info depth " + std::to_string(depth) + " ";
    long nodes = -1;
    for (size_t at = out.find(head); at != std::string::npos; at = out.find(head, at + 1)) {
        size_t field = out.find(" nodes ", at);
        if (field != std::string::npos && field < out.find('\n', at)) nodes = std::atol(out.c_str() + field + 7);
    }
    return nodes;
}

std::string shippedFile(const std::string &name) {
    std::ifstream file(std::string(TORVANE_BESIDE_DATA) + "/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

long searchNodes(const ScratchDir &dir, const std::string &options, std::string *out = nullptr) {
    EngineProcess engine(dir);
    engine.send("uci\n" + options + "ucinewgame\n" + POSITION + "\ngo depth 7");
    EXPECT_TRUE(engine.waitFor("bestmove", 60000));
    engine.finish();
    if (out != nullptr) *out = engine.output();
    return nodesAtDepth(engine.output(), 7);
}

TEST(WeightsDialogue, BuiltinFileSearchesAsNoFile) {
    ScratchDir dir;
    dir.write("Torvane-builtin.weights", shippedFile("Torvane-builtin.weights"));
    const long none = searchNodes(dir, "");
    ASSERT_GT(none, 0);
    EXPECT_EQ(searchNodes(dir, "setoption name WeightsFile value Torvane-builtin.weights\n"), none);
    EXPECT_EQ(searchNodes(dir, "setoption name WeightsFile value " + dir.file("Torvane-builtin.weights") + "\n"), none);
    // The configuration file's key chooses it too.
    dir.write("torvane.cfg", "WEIGHTS_FILE=Torvane-builtin.weights\n");
    std::string out;
    EXPECT_EQ(searchNodes(dir, "", &out), none);
    EXPECT_NE(out.find("option name WeightsFile type string default Torvane-builtin.weights"), std::string::npos);

    // Mobility weighed twice over: another search.
    EvaluationWeights changed = BUILTIN_WEIGHTS;
    changed.mobilityUnit *= 2;
    dir.write("changed.weights", formatWeights(changed));
    EXPECT_NE(searchNodes(dir, "setoption name WeightsFile value changed.weights\n"), none);
    // And back to the built-in set with an empty value.
    EXPECT_EQ(searchNodes(dir,
                          "setoption name WeightsFile value changed.weights\n"
                          "setoption name WeightsFile value <empty>\n"),
              none);
}

// The fitted set that ships beside the engine is read whole and searches otherwise.
TEST(WeightsDialogue, ShippedFittedFileIsReadAndChangesTheSearch) {
    ScratchDir dir;
    dir.write("Torvane-fitted.weights", shippedFile("Torvane-fitted.weights"));
    const long none = searchNodes(dir, "");
    std::string out;
    const long fitted = searchNodes(dir, "setoption name WeightsFile value Torvane-fitted.weights\n", &out);
    EXPECT_EQ(out.find("info string weights file"), std::string::npos) << out;
    EXPECT_GT(fitted, 0);
    EXPECT_NE(fitted, none);
}

TEST(WeightsDialogue, RefusedFileNamesTheLineAndKeepsTheWeights) {
    ScratchDir dir;
    std::string text = formatWeights(BUILTIN_WEIGHTS);
    text.replace(text.find("bishopPair 75"), 13, "bishopPair 99999");
    dir.write("bad.weights", text);
    int line = 1;
    for (size_t i = 0; i < text.find("bishopPair 99999"); ++i) line += text[i] == '\n';
    const long none = searchNodes(dir, "");
    std::string out;
    EXPECT_EQ(searchNodes(dir, "setoption name WeightsFile value bad.weights\n", &out), none);
    EXPECT_NE(out.find("info string weights file bad.weights, line " + std::to_string(line) +
                       ": bishopPair: 99999 is outside"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("option name WeightsFile type string default <empty>"), std::string::npos);
    EXPECT_EQ(searchNodes(dir, "setoption name WeightsFile value missing.weights\n", &out), none);
    EXPECT_NE(out.find("info string weights file missing.weights not found"), std::string::npos) << out;
}

// The printed terms' totals and the rounding line add up to the printed total, for the side to move
// and from White's view.
void expectTermsAddUp(const std::string &out, const std::string &sideToMove) {
    const size_t table = out.find("Stage ");
    ASSERT_NE(table, std::string::npos) << out;
    EXPECT_NE(out.find(sideToMove + " to move", table), std::string::npos);
    std::istringstream lines(out.substr(table));
    std::string line;
    double sum = 0;
    int terms = 0;
    while (std::getline(lines, line) && line.rfind("Total evaluation: ", 0) != 0) {
        const size_t bar = line.rfind('|');
        if (bar == std::string::npos || line.find("Total", bar) != std::string::npos) continue;
        sum += std::atof(line.c_str() + bar + 1);
        ++terms;
    }
    ASSERT_EQ(line.rfind("Total evaluation: ", 0), 0u) << out;
    EXPECT_GE(terms, 4);
    // Each printed value is cut to hundredths.
    EXPECT_NEAR(sum, std::atof(line.c_str() + 18), 0.01 * terms) << out;
}

TEST(WeightsDialogue, EvalPrintsTheTermsInBothProtocols) {
    ScratchDir dir;
    EngineRun uci = runEngine(std::string("uci\n") + POSITION + "\neval\nposition startpos moves e2e4\neval\n", dir);
    const size_t second = uci.out.find("Stage ", uci.out.find("Stage ") + 1);
    ASSERT_NE(second, std::string::npos) << uci.out;
    expectTermsAddUp(uci.out.substr(0, second), "White");
    expectTermsAddUp(uci.out.substr(second), "Black");
    EXPECT_NE(uci.out.find("Stage 0, White to move"), std::string::npos);
    EXPECT_NE(uci.out.find("    Development |"), std::string::npos);

    EngineRun xboard = runEngine("xboard\nprotover 2\nnew\nforce\ne2e4\neval\n", dir);
    EXPECT_NE(xboard.out.find("feature option=\"WeightsFile -string \"\n"), std::string::npos) << xboard.out;
    expectTermsAddUp(xboard.out, "Black");
}

TEST(WeightsDialogue, XboardOptionChoosesTheFile) {
    ScratchDir dir;
    EvaluationWeights changed = BUILTIN_WEIGHTS;
    changed.pieceValue[4] = 500;
    dir.write("Pawns.weights", formatWeights(changed));
    EngineRun run = runEngine("xboard\nprotover 2\noption WeightsFile=Pawns.weights\nnew\nforce\ne2e4\neval\n", dir);
    EXPECT_NE(run.out.find("Material |   4640.00 |   4640.00 |"), std::string::npos) << run.out;
    run = runEngine("xboard\nprotover 2\noption WeightsFile=pawns.weights\nnew\nforce\neval\n", dir);
    EXPECT_NE(run.out.find("weights file pawns.weights not found"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Material |   4440.00 |   4440.00 |"), std::string::npos) << run.out;
}

}  // namespace
