// Flags shared by the command loop, the engine thread, the search and the timer.
#pragma once

#include <atomic>
#include <cstdint>

#include "search/time_control.h"

extern std::atomic<int32_t> engineBusy;
extern std::atomic<int32_t> stopRequested;
extern std::atomic<int32_t> analyzeMode;
extern std::atomic<int32_t> ponderEnabled;
extern std::atomic<int32_t> postThinking;
extern std::atomic<int32_t> uciMode;
extern int32_t uciNewGame;

// Options set by the configuration and the protocol.
extern int32_t useBook;
extern int32_t resignEnabled;
// The engine resigns after replies scored below this (search units); 12 pawns unless the xboard
// option "Resign Threshold" says otherwise. Read by the engine thread after its search.
inline constexpr int32_t DEFAULT_RESIGN_SCORE_LIMIT = -4800;
extern std::atomic<int32_t> resignScoreLimit;
// The draw value in search units for the side to move at the root (NULLEVAL x 400).
extern int32_t drawScore;
