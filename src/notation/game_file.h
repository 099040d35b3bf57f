// Game files: a loose move list in coordinate notation, with an optional [FEN line.
#pragma once

#include "board/game.h"

// Plays the game the file describes from a new game. 0 when the whole file was read; -10
// when it cannot be opened or read (game unchanged) or a [FEN line is refused or illegal; otherwise
// the first non-zero status of playMove, where reading stops with every earlier move played.
int loadGameFile(Game &g, const char *fileName);
