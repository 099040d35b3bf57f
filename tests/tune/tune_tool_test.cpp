// torvane-tune as a program: positions extracted from the games file, a fit on them that prints every
// epoch and writes a weights file the engine reads, one on the positions and their mirrors that fits
// only the entries named, and its refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "eval/weights_file.h"
#include "support/data_files.h"
#include "support/tool_run.h"

namespace {

TEST(TuneTool, ExtractsFitsAndWritesWeights) {
    const ToolRun extracted = runTool("torvane-tune", "extract --per-game 10 " + dataFile("tune-games.pgn"));
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    EXPECT_NE(extracted.err.find("4 games (0 skipped), 40 positions"), std::string::npos) << extracted.err;
    const std::string positions = std::string(TORVANE_BINARY_DIR) + "/tune-tool-positions.txt";
    const std::string weights = std::string(TORVANE_BINARY_DIR) + "/tune-tool-fitted.weights";
    std::ofstream(positions) << extracted.out;
    std::remove(weights.c_str());

    const ToolRun fit = runTool("torvane-tune", "fit " + positions + " --epochs 3 --patience 5 --held-out 0.25 --out " +
                                                    weights + " --threads 2");
    ASSERT_EQ(fit.status, 0) << fit.err;
    EXPECT_NE(fit.out.find("round 1: positions 30 training, 10 held out"), std::string::npos) << fit.out;
    EXPECT_NE(fit.out.find("K: "), std::string::npos) << fit.out;
    for (const char *epoch : {"epoch    0  training", "epoch    3  training"})
        EXPECT_NE(fit.out.find(epoch), std::string::npos) << fit.out;
    EvaluationWeights read = BUILTIN_WEIGHTS;
    std::string error;
    EXPECT_TRUE(readWeightsFile(weights, read, error)) << error;

    // With the mirrors each half holds twice as many; --only leaves every other entry as it starts.
    const ToolRun only =
        runTool("torvane-tune", "fit " + positions +
                                    " --epochs 3 --held-out 0.25 --mirror 1 --only pieceValue,bishopPair"
                                    " --threads 2 --out " +
                                    weights);
    ASSERT_EQ(only.status, 0) << only.err;
    EXPECT_NE(only.out.find("round 1: positions 60 training, 20 held out"), std::string::npos) << only.out;
    read = BUILTIN_WEIGHTS;
    ASSERT_TRUE(readWeightsFile(weights, read, error)) << error;
    EvaluationWeights rest = read;
    std::copy(std::begin(BUILTIN_WEIGHTS.pieceValue), std::end(BUILTIN_WEIGHTS.pieceValue), rest.pieceValue);
    rest.bishopPair = BUILTIN_WEIGHTS.bishopPair;
    EXPECT_EQ(formatWeights(rest), formatWeights(BUILTIN_WEIGHTS));

    std::ofstream(positions) << "8/8/8/8/8/8/8/8 w - - 0 1 | 2\n";
    const ToolRun bad = runTool("torvane-tune", "fit " + positions);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find(":1: not \"FEN | result | castled\""), std::string::npos) << bad.err;
    EXPECT_EQ(runTool("torvane-tune", "fit").status, 2);
    EXPECT_EQ(runTool("torvane-tune", "extract --per-game x games.pgn").status, 2);
}

}  // namespace
