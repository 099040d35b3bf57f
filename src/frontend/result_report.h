// Result, illegal-move and resign lines in the xboard forms.
#pragma once

#include "board/game.h"

// Prints the line for a move status (nothing for statuses without one), flushes standard output,
// and flushes the game log when the status is not 0. The text is the command line or the move.
void reportResult(const Game &g, int status, const char *text);
