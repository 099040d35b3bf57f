// The budgets of a reply from the clock settings.
#pragma once

#include <cstdint>

#include "search/search_limits.h"

struct ClockSettings;

// The limits of the search for the side's move after currentPly plies: the budgets from the clock
// settings (none while analysing), no depth limit.
void allocateTime(const ClockSettings &c, int currentPly, bool analysing, SearchLimits &limits);

// The clock at and below which a reply's budget is capped for the replies still to come: eight
// seconds, or forty replies' latency and the increment where that is more.
int64_t shortClockMs(const ClockSettings &c);

// The budget of a fixed time per move (xboard "st", UCI "movetime"), in milliseconds.
int64_t fixedMoveBudget(int64_t moveMs, int64_t moveOverheadMs);
