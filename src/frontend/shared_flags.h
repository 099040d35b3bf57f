// Values shared by the command loop, the engine thread, the search and the timer.
#pragma once

#include <atomic>
#include <cstdint>

#include "search/time_control.h"

// The stop protocol. engineBusy: an engine thread runs, from before it starts until it has ended.
// stopRequested: the command loop waits for that thread to end. abortSearch (the time control's):
// the search is to unwind now; a stop, the time control and the driver's own end of the iterations
// raise it.
extern std::atomic<int32_t> engineBusy;
extern std::atomic<int32_t> stopRequested;

// The search prints its thinking; "post", "nopost" and "uci" switch it while a search runs.
extern std::atomic<int32_t> postThinking;

// The search's own copies of the Engine's analysis mode, book switch and draw value, which the engine
// thread sets before each search.
extern std::atomic<int32_t> analyzeMode;
extern int32_t useBook;
extern int32_t drawScore;
