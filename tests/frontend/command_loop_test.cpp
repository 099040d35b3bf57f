/*
 * Checks the two steps a command line goes through: applyCaseStep rewrites the line in place, and
 * dispatchLine carries it out on an engine, with the outcome read from the engine's config. The
 * dispatch tests pass lines already in upper case.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/game.h"
#include "frontend/command_loop.h"
#include "frontend/configuration.h"

namespace {

TEST(CaseStep, SetUpLinesAndFileNamesKeepTheirCase) {
    // Lines with case-sensitive arguments change only in their first word, which "position" gets
    // in lower case; other lines turn to upper case throughout. "partiel" is not "partie", so its
    // argument changes too, and the byte \xe9 stays as it is.
    const struct {
        const char *line, *after;
    } cases[] = {
        {"setboard rnbqkbnr/8/8/8/8/8/8/RNBQKBNR w KQkq -", "SETBOARD rnbqkbnr/8/8/8/8/8/8/RNBQKBNR w KQkq -"},
        {"SetBoard 8/8 b", "SETBOARD 8/8 b"},
        {"egtpath nalimov /Tb/Path", "EGTPATH nalimov /Tb/Path"},
        {"POSITION fen 8/8 w", "position fen 8/8 w"},
        {"Position startpos moves e2e4", "position startpos moves e2e4"},
        {"partie My Games.pgn", "PARTIE My Games.pgn"},
        {"partiel x", "PARTIEL X"},
        {"setoption name BookFile value /My Books/a.bo2", "SETOPTION name BookFile value /My Books/a.bo2"},
        {"usermove e2e4", "USERMOVE E2E4"},
        {"option Use_Book=0", "OPTION USE_BOOK=0"},
        {"h\xe9llo", "H\xe9LLO"},
        {"", ""},
    };
    for (const auto &c : cases) {
        std::string line = c.line;
        applyCaseStep(line);
        EXPECT_EQ(line, c.after);
    }
}

TEST(MemoryCommand, SetsTheNextTablebaseCache) {
    ScopedGame scoped;
    Game &game = scoped.game;
    Engine engine(game);
    // The rows fit a thirty-second of the memory, rounded down, with a floor of 4 MiB: 1000 / 32
    // gives 31, while 64 / 32 = 2 is raised to 4.
    const struct {
        const char *line;
        int64_t cacheMiB;
    } cases[] = {{"MEMORY 64", 4}, {"MEMORY 256", 8}, {"MEMORY 1000", 31}, {"MEMORY 1", 4}};
    for (const auto &c : cases) {
        std::string line = c.line;
        EXPECT_TRUE(dispatchLine(engine, line));
        EXPECT_EQ(engine.config.tablebaseCacheBytes, c.cacheMiB * 1048576) << c.line;
    }
}

TEST(OptionCommand, SetsBookAndResignFlags) {
    ScopedGame scoped;
    Game &game = scoped.game;
    Engine engine(game);
    std::string line = "OPTION RESIGN=5";
    dispatchLine(engine, line);
    EXPECT_EQ(engine.config.resignEnabled, 1);
    line = "OPTION USE_BOOK=0 RESIGN=0";
    dispatchLine(engine, line);
    EXPECT_EQ(engine.config.useBook, 0);
    EXPECT_EQ(engine.config.resignEnabled, 0);
    // The flag is 0 from the line before, so reading 1 shows that 3 was stored as a plain on.
    line = "OPTION USE_BOOK=3";
    dispatchLine(engine, line);
    EXPECT_EQ(engine.config.useBook, 1);
}

}  // namespace
