// The configuration's draw value reaches the search: a bare bishop cannot win, and the engine scores
// its position as the draw it is worth.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_process.h"

namespace {

std::string scoreOfBareBishop(const char *configuration) {
    ScratchDir dir;
    dir.write("torvane.cfg", configuration);
    EngineProcess engine(dir);
    engine.send("uci\nposition fen 8/8/8/8/8/3k4/8/3KB3 w - - 0 1\ngo depth 6");
    if (!engine.waitFor("bestmove ")) return "no best move";
    engine.send("quit");
    engine.finish();
    const std::string &out = engine.output();
    const size_t line = out.rfind("info depth 6 ");
    if (line == std::string::npos) return "no depth 6 line";
    const size_t from = out.find(" score ", line) + std::string(" score ").size();
    return out.substr(from, out.find(" nodes", from) - from);
}

TEST(DrawValueDialogue, TheConfigurationsDrawValueScoresTheDraw) {
    EXPECT_EQ(scoreOfBareBishop("NULLEVAL=0.5\n"), "cp 50");
    EXPECT_EQ(scoreOfBareBishop("NULLEVAL=-0.25\n"), "cp -25");
    EXPECT_EQ(scoreOfBareBishop(""), "cp 0");
}

}  // namespace
