// Flags shared by the command loop, the engine thread, the search and the timer.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> engineBusy;
extern std::atomic<int32_t> stopRequested;
extern std::atomic<int32_t> abortSearch;
extern std::atomic<int32_t> analyzeMode;
extern std::atomic<int32_t> ponderEnabled;
extern std::atomic<int32_t> postThinking;
extern int32_t uciNewGame;

// Options set by the configuration and the protocol.
extern int32_t useBook;
extern int32_t resignEnabled;
// The draw value in search units for the side to move at the root (NULLEVAL x 400).
extern int32_t drawScore;
