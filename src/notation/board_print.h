// The board diagram of the "print" command: eight lines of eight characters, rank 8 first.
#pragma once

#include <cstdio>

#include "board/game.h"

// White's pieces in lower case, Black's in upper case, with the letters r d t f c p for king,
// queen, rook, bishop, knight and pawn; "." for an empty square.
void printBoard(const Game &g, std::FILE *out = stdout);
