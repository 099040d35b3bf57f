// Time budgets from the clock settings, and the 100 ms timer that spends them.
#pragma once

#include "board/game.h"

// Writes depthLimit, moveTimeTarget and moveTimeLimit of the game.
void allocateTime(Game &g);
