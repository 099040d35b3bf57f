// Result, illegal-move and resign lines in the xboard forms.
#pragma once

#include "frontend/engine.h"

// Prints the line for a move status of the Engine's game (nothing for statuses without one),
// flushes standard output, and flushes the game log when the status is not 0. The text is the
// command line or the move.
void reportResult(Engine &engine, int status, const char *text);
