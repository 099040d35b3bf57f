// The budgets of a reply from the clock settings.
#pragma once

#include <cstdint>

struct ClockSettings;

// What a go allows the search: the soft and hard time budgets in milliseconds, and the depth.
struct GoLimits {
    int64_t moveTimeTarget = 6000;
    int64_t moveTimeLimit = 6000;
    int depthLimit = 999;
};

// The limits of the search for the side's move after currentPly plies: the budgets from the clock
// settings (none while analysing), no depth limit.
void allocateTime(const ClockSettings &c, int currentPly, bool analysing, GoLimits &limits);
