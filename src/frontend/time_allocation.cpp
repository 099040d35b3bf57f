#include "frontend/time_allocation.h"

#include <algorithm>

#include "frontend/clock_settings.h"
#include "search/time_control.h"

namespace {

// The part of the clock that the allocation keeps back: two seconds, or a quarter of a clock
// shorter than eight, so that a short clock still gives a budget that shrinks with it.
constexpr int64_t CLOCK_RESERVE_MS = 2000;

constexpr int64_t UNKNOWN_CLOCK_BUDGET = 100;

// A fixed time per move keeps back a hundredth of itself beside the interface's latency: the
// interface's own timing drifts with the length of the move.
constexpr int64_t FIXED_MOVE_MARGIN_DIVISOR = 100;

int64_t atLeastOne(int64_t t) { return t < 1 ? 1 : t; }

// The budgets of a clock, with the reserve given kept back.
void clockBudgets(const ClockSettings &c, int currentPly, int64_t clock, int64_t reserve, int64_t &target,
                  int64_t &limit) {
    const int m = c.movesPerControl;
    if (m > 0) {
        // The side's own moves so far: plies / 2 for either colour from the initial position.
        const int64_t played = ((int64_t{currentPly} + 1) / 2) % m;
        const int64_t left = m - played;
        int64_t t = atLeastOne((clock - reserve) / left);
        const int64_t cap = 2 * ((int64_t{c.baseSeconds} * 1000) / m);
        if (t >= cap) t = cap;
        t = atLeastOne(t);
        target = limit = t;
        if (left > 1) limit = t + t / 2;
    } else if (c.incrementMs == 0 && c.baseSeconds <= 420) {
        const int64_t t = atLeastOne(clock / 40);
        target = limit = t;
        if (t > 1) limit = t + t / 2;
    } else {
        const int64_t rest = clock - reserve;
        const int64_t t = atLeastOne(rest / 40) + c.incrementMs;
        target = t;
        limit = t + t / 2;
        if (limit >= rest) target = limit = atLeastOne(rest);
    }
}

}  // namespace

int64_t shortClockMs(const ClockSettings &c) {
    return std::max(4 * CLOCK_RESERVE_MS, 40 * c.moveOverheadMs + c.incrementMs);
}

int64_t fixedMoveBudget(int64_t moveMs, int64_t moveOverheadMs) {
    return atLeastOne(moveMs - moveOverheadMs - moveMs / FIXED_MOVE_MARGIN_DIVISOR);
}

void allocateTime(const ClockSettings &c, int currentPly, bool analysing, SearchLimits &limits) {
    limits.depth = NO_DEPTH_LIMIT;
    if (analysing) {
        limits.softBudget = limits.hardBudget = UNLIMITED_BUDGET;
        return;
    }
    const int64_t clock = c.engineClock;
    if (clock <= 0) {
        // No clock given, or none left: the smallest budget the 100 ms timer alone could keep.
        limits.softBudget = limits.hardBudget = UNKNOWN_CLOCK_BUDGET;
        return;
    }
    int64_t target, limit;
    if (clock > shortClockMs(c)) {
        // Two seconds kept back cover the interface's latency many times over.
        clockBudgets(c, currentPly, clock, CLOCK_RESERVE_MS, target, limit);
        limits.softBudget = target;
        limits.hardBudget = limit;
        return;
    }
    clockBudgets(c, currentPly, clock, std::min(CLOCK_RESERVE_MS, clock / 4), target, limit);
    // On a short clock a reply never costs more than half the clock, nor in a whole-game control
    // more than a twentieth of it plus the increment, the interface's latency included. Where that
    // leaves less than a fortieth of the clock, the clock is down to a few dozen replies' latency:
    // the budget then shrinks with the square of the clock, so that the replies still to come keep
    // their share.
    const int m = c.movesPerControl;
    int64_t ceiling = clock / 2;
    if (m <= 0) ceiling = std::min(ceiling, clock / 20 + c.incrementMs);
    const int64_t knee = 40 * c.moveOverheadMs;
    const int64_t least = clock < knee ? clock * clock / (40 * knee) : clock / 40;
    ceiling = std::max(ceiling - c.moveOverheadMs, atLeastOne(least));
    limits.hardBudget = std::min(limit, ceiling);
    limits.softBudget = std::min(target, limits.hardBudget);
}
