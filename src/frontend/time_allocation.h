// The budgets of a reply from the clock settings.
#pragma once

#include <cstdint>
#include <vector>

#include "board/position.h"
#include "search/time_control.h"

struct ClockSettings;

// What a go allows the search: the soft and hard time budgets in milliseconds, the clock they are
// spent on, the depth, and under UCI the nodes, the mate to find and the root moves to choose from
// (0 and empty: no such limit).
struct GoLimits {
    int64_t moveTimeTarget = 6000;
    int64_t moveTimeLimit = 6000;
    int depthLimit = NO_DEPTH_LIMIT;
    uint64_t nodeLimit = 0;
    // The budgets are spent on the nodes searched at this many a second rather than on the wall
    // clock; 0: the wall clock.
    int64_t nodeRate = 0;
    int mateMoves = 0;
    std::vector<Move> searchMoves;
};

// The limits of the search for the side's move after currentPly plies: the budgets from the clock
// settings (none while analysing), no depth limit.
void allocateTime(const ClockSettings &c, int currentPly, bool analysing, GoLimits &limits);

// The clock at and below which a reply's budget is capped for the replies still to come: eight
// seconds, or forty replies' latency and the increment where that is more.
int64_t shortClockMs(const ClockSettings &c);

// The budget of a fixed time per move (xboard "st", UCI "movetime"), in milliseconds.
int64_t fixedMoveBudget(int64_t moveMs, int64_t moveOverheadMs);
