// The budgets of a reply from the clock settings.
#pragma once

#include "board/game.h"

// Writes depthLimit, moveTimeTarget and moveTimeLimit of the game.
void allocateTime(Game &g);
