// The stop protocol's flags, shared by the command loop, the engine thread and the search.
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
