// Iterative deepening over the root moves: the engine's choice of move.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/position.h"

inline constexpr int NO_SCORE = 32761;

// Score of the best root move so far, NO_SCORE until one was scored; read by the game log.
extern std::atomic<int32_t> bestScore;

// Returns the best score from the root side's view with the best move first in the list;
// 1 for a book move, -32767 when the timer could not be started.
int searchRoot(int side, ScoredMove *list, int previousScore, int halfWidth, int unused,
               int softBudget, int hardBudget, int &depthLimit, int fresh, Position &root,
               int uciMode);
