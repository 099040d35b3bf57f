// A position is the same to the engine whether a move reached it or it was set up: through the real
// binary, a lowered strength with a fixed seed chooses the same move in both.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_process.h"

namespace {

// The engine's bestmove after the position line, from a cleared game.
std::string bestMoveAfter(EngineProcess &engine, const std::string &position) {
    engine.send("ucinewgame");
    EXPECT_TRUE(engine.roundTrip("isready", "readyok")) << engine.output();
    const size_t from = engine.output().size();
    engine.send(position + "\ngo depth 4");
    const std::string line = engine.waitForLine("bestmove ", WAIT_MS, from);
    EXPECT_FALSE(line.empty()) << engine.output().substr(from);
    return line;
}

// The capture leaves a knight against a bare king, a position that ends no game and that the move
// reaches without the repetition record (which keys every other position reached).
TEST(PlayedOrSetUpDialogue, SeededLowStrengthChoosesAlikeAfterAMoveThatLeavesTooLittleToMate) {
    const std::string played = "position fen 4k3/8/8/8/8/5N2/3r4/5K2 w - - 0 1 moves f3d2";
    const std::string setUp = "position fen 4k3/8/8/8/8/8/3N4/5K2 b - - 0 1";
    ScratchDir dir;
    EngineProcess engine(dir);
    engine.send("uci\nsetoption name OwnBook value false\nsetoption name Skill Level value 0");
    for (int seed = 1; seed <= 8; ++seed) {
        engine.send("setoption name Skill Seed value " + std::to_string(seed));
        EXPECT_EQ(bestMoveAfter(engine, played), bestMoveAfter(engine, setUp)) << "seed " << seed;
    }
    EXPECT_EQ(engine.finish(), 0);
}

}  // namespace
