// The main thread's loop: one command per line from standard input, in the xboard protocol and
// in UCI, until "quit" or the end of input.
#pragma once

#include <string>

#include "frontend/engine.h"

inline constexpr const char *ENGINE_NAME = "Torvane 2.1b";

// Returns when the program is to end.
void runCommandLoop(Engine &engine);

// The case step: "SETBOARD", "EGTPATH", "PARTIE " and "position" lines keep the case of what
// follows their word, every other line is upper-cased.
void applyCaseStep(std::string &line);
// Carries out one line after its case step: the first command word of the table that matches it,
// else a move or an unknown command; false when the program is to end. Error lines echo the line
// as received, when it is given.
bool dispatchLine(Engine &engine, const std::string &line);
bool dispatchLine(Engine &engine, const std::string &line, const std::string &received);

// Takes back the game's last move (0, or 1 when there was none); the reply the engine expected no
// longer follows, and the table's entries count as fresh again, since the searches that wrote them
// saw the position before the move.
int takeBackMove(Engine &engine);

inline constexpr int32_t MAX_TABLE_MEGABYTES = 1 << 30;

// The transposition-table resize of "MEMORY" and of the UCI Hash option.
void resizeTableMegabytes(Engine &engine, long megabytes);
