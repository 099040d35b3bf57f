// Result, illegal-move and resign lines in the xboard forms.
#pragma once

#include "frontend/engine.h"

// Prints the line for a move status of the Engine's game (nothing for statuses without one),
// flushes standard output, and flushes the game log when the status is not 0. The text is the
// command line or the move.
void reportResult(Engine &engine, int status, const char *text);

// The engine's own result line for the game: under xboard (outside an analysis, which only shows it)
// the game is then over for the engine, which searches and moves no more in it.
void claimResult(Engine &engine, int status, const char *text);
