// The stop protocol's flags, shared by the command loop, the engine thread and the search.
#pragma once

#include <atomic>
#include <cstdint>

#include "search/time_control.h"

// The stop protocol. engineBusy: an engine thread runs, from before it starts until it has ended.
// stopRequested: the command loop waits for that thread to end. The search's own stop signals (in
// its context) tell it to unwind; a stop raises them too.
extern std::atomic<int32_t> engineBusy;
extern std::atomic<int32_t> stopRequested;
