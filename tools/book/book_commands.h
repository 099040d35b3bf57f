// The subcommands of the book tool; each takes the arguments after its name and returns the exit status.
#pragma once

#include "board/game.h"

// Each works on the tool's one game record.
int runBuild(Game &game, int argc, char **argv);
int runFromPolyglot(Game &game, int argc, char **argv);
int runProbe(Game &game, int argc, char **argv);
int runShares(Game &game, int argc, char **argv);
int runLines(Game &game, int argc, char **argv);
