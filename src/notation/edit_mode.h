// The xboard edit dialogue: pieces placed and removed line by line on the current board.
#pragma once

#include <cstdio>

#include "board/game.h"

// Reads edit lines from input until "." or the end of the stream, then infers castling and
// finishes the set-up with the side given. Returns finishSetup's result (0, or ILLEGAL_MOVE when
// the side not to move is in check), or -2 when a king is missing at the end, in which case
// the game is left as it was before the dialogue.
int editPosition(Game &g, int side, std::FILE *input = stdin);
