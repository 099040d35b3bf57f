// Flags shared by the command loop, the engine thread, the search and the timer.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> engineBusy;
extern std::atomic<int32_t> stopRequested;
extern std::atomic<int32_t> abortSearch;
extern std::atomic<int32_t> analyzeMode;
extern std::atomic<int32_t> postThinking;

// The search's own copies of the configuration's book switch and draw value, which the engine thread
// sets before each search.
extern int32_t useBook;
extern int32_t drawScore;
