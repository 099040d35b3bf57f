// The weights table as a file: what the writer writes the reader reads back, the shipped file of the
// built-in weights is that table, a file that is wrong anywhere is refused by its line with the
// weights kept, and a weight read from a file is the weight the evaluation uses.
#include <cstring>
#include <fstream>
#include <sstream>

#include "eval/evaluation_weights.h"
#include "eval/weights_file.h"
#include "eval_fixture.h"

using namespace evaltest;

namespace {

bool sameWeights(const EvaluationWeights &a, const EvaluationWeights &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(WeightsFile, WhatIsWrittenReadsBack) {
    EvaluationWeights changed = BUILTIN_WEIGHTS;
    // A value of every entry, first and last, moved within its range.
    for (const WeightsEntry &entry : weightsEntries()) {
        auto values = entryValues(changed, entry);
        values.front() = entry.lowest;
        values.back() = entry.highest;
    }
    for (const EvaluationWeights &written : {BUILTIN_WEIGHTS, changed}) {
        EvaluationWeights read{};
        std::string error;
        ASSERT_TRUE(parseWeights(formatWeights(written), read, error)) << error;
        EXPECT_TRUE(sameWeights(read, written));
    }
}

TEST(WeightsFile, ShippedBuiltinFileIsTheBuiltinTable) {
    std::ifstream file(std::string(TORVANE_BESIDE_DATA) + "/Torvane-builtin.weights");
    ASSERT_TRUE(file);
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), formatWeights(BUILTIN_WEIGHTS));
}

TEST(WeightsFile, RefusedByTheLineThatIsWrongWithTheWeightsKept) {
    const std::string good = formatWeights(BUILTIN_WEIGHTS);
    // The line of the file that gives an entry, counted from 1.
    auto lineOf = [&](const std::string &name) {
        std::istringstream lines(good);
        std::string line;
        for (int n = 1; std::getline(lines, line); ++n)
            if (line.rfind(name + " ", 0) == 0) return n;
        return 0;
    };
    auto replaced = [&](const std::string &name, const std::string &line) {
        std::istringstream lines(good);
        std::string out, text;
        while (std::getline(lines, text)) out += (text.rfind(name + " ", 0) == 0 ? line : text) + "\n";
        return out;
    };
    const int totalLines = static_cast<int>(std::count(good.begin(), good.end(), '\n'));
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {replaced("bishopPair", "bishopPawn 75"), "line " + std::to_string(lineOf("bishopPair")) + ": unknown entry"},
        {replaced("bishopPair", "# bishopPair 75"),
         "line " + std::to_string(totalLines) + ": the file ends without bishopPair"},
        {replaced("seventhRank", "seventhRank 1001"),
         "line " + std::to_string(lineOf("seventhRank")) + ": seventhRank: 1001 is outside"},
        {replaced("pieceValue", "pieceValue 4400 2200 1440 1440 0"),
         "line " + std::to_string(lineOf("pieceValue")) + ": pieceValue: 0 is outside"},
        {replaced("cornerKnight", "cornerKnight 60"),
         "line " + std::to_string(lineOf("cornerKnight")) + ": cornerKnight takes 2 values, not 1"},
        {replaced("earlyRook", "earlyRook 1e2"),
         "line " + std::to_string(lineOf("earlyRook")) + ": earlyRook: 1e2 is not a whole number"},
        {good + "earlyRook 100\n", "line " + std::to_string(totalLines + 1) + ": earlyRook given again"},
    };
    for (const Case &c : cases) {
        EvaluationWeights weights = BUILTIN_WEIGHTS;
        weights.bishopPair = 1;
        const EvaluationWeights before = weights;
        std::string error;
        EXPECT_FALSE(parseWeights(c.text, weights, error)) << c.expected;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        EXPECT_TRUE(sameWeights(weights, before)) << c.expected;
    }
}

TEST(WeightsFile, CommentsAndBlankLinesAreSkipped) {
    std::string text = "# a set of my own\n\n" + formatWeights(BUILTIN_WEIGHTS);
    text.replace(text.find("bishopPair 75"), 13, "  bishopPair   90   # more for the pair");
    EvaluationWeights read = BUILTIN_WEIGHTS;
    std::string error;
    ASSERT_TRUE(parseWeights(text, read, error)) << error;
    EXPECT_EQ(read.bishopPair, 90);
}

// The evaluation with a weight changed against the same without: the term that weight weighs moves
// by what the weight says, the others stay.
TEST(WeightsFile, ChangedWeightChangesTheEvaluation) {
    auto eval = std::make_unique<EvaluationState>();
    Game g;
    constructGame(g);
    ASSERT_EQ(readFen(g, "r1bq1rk1/pp1nbppp/2p1p3/3n2B1/2BP4/2N1PN2/PP3PPP/2RQK2R w K - 1 10"), 0);
    NodeState node = putOnBoard(*eval, g.workPosition);
    const EvaluationSums builtin = evaluationSums(*eval, 0, node);
    const int builtinScore = evaluate(*eval, 0, node);

    eval->weights.mobilityUnit = 2 * BUILTIN_WEIGHTS.mobilityUnit;
    node = putOnBoard(*eval, g.workPosition);
    const EvaluationSums doubled = evaluationSums(*eval, 0, node);
    EXPECT_NE(builtin.mobility, 0);
    EXPECT_EQ(doubled.mobility, 2 * builtin.mobility);
    EXPECT_EQ(doubled.pattern, builtin.pattern);
    EXPECT_NE(evaluate(*eval, 0, node), builtinScore);

    // Material through the root's piece values: a knight worth a pawn more for both sides
    // changes nothing while each side has as many.
    eval->weights = BUILTIN_WEIGHTS;
    eval->weights.pieceValue[3] += 400;
    node = putOnBoard(*eval, g.workPosition);
    EXPECT_EQ(evaluationSums(*eval, 0, node).base, builtin.base);
    ASSERT_EQ(readFen(g, "4k3/8/8/8/8/8/4P3/1N2K3 w - - 0 1"), 0);
    node = putOnBoard(*eval, g.workPosition);
    EXPECT_EQ(node.materialBalance, 1440 + 400 + 400);
    destroyGame(g);
}

}  // namespace
