// Time budgets from the clock settings, and the deadlines that spend them: checked by the search
// itself every few nodes and at every root move, and by a 100 ms timer besides.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>

#include "platform/periodic_timer.h"
#include "platform/wake_signal.h"
#include "search/stop_signals.h"

// Both budgets of a search that only a stop ends: thirty days in milliseconds.
inline constexpr int64_t UNLIMITED_BUDGET = int64_t{2592000} * 1000;
// The depth limit, in plies, of a search that no depth ends: more than any search reaches.
inline constexpr int NO_DEPTH_LIMIT = 999;

// The search looks at the clock whenever its node count is a multiple of this, and at its node limit
// more often: a count is cheaper to read than the clock.
inline constexpr uint32_t CLOCK_CHECK_NODES = 1024;
inline constexpr uint32_t NODE_LIMIT_CHECK_NODES = 64;

struct SearchContext;

// The clock of one search: its deadlines, its timer and the driver's protections against the soft
// budget. Each search context holds one; the timer's thread and the front end (a ponder hit
// restarts the budgets) reach it through the context.
struct TimeControl {
    static constexpr int64_t NO_DEADLINE = std::numeric_limits<int64_t>::max();

    // The clock raises the stops of the search it times.
    explicit TimeControl(StopSignals &searchStops) : stops(searchStops) {}
    TimeControl(const TimeControl &) = delete;
    TimeControl &operator=(const TimeControl &) = delete;

    StopSignals &stops;

    // Set by the driver while the soft budget must not stop the search: a fail-high re-search, a
    // falling score, and the first iteration, which always completes unless the hard budget ends it.
    std::atomic<int32_t> failHighPending{0};
    std::atomic<int32_t> scoreDropping{0};
    std::atomic<int32_t> firstIterationPending{0};
    // 1 while the timer runs, 0 while none does: a tick of a stopped timer changes nothing.
    std::atomic<int32_t> timerId{0};
    // Raised once timerId is set, for a thread that waits for the search to arm its clock; the owner
    // of the search raises it too when the search ends, after which it arms none.
    WakeSignal timerStarted;
    // The 100 ms timer that checks the clock beside the search; it owns its thread.
    PeriodicTimer timer;
    // Deadlines on the monotonic clock; they count only while a timed search runs (armed).
    std::atomic<int64_t> softDeadline{NO_DEADLINE};
    std::atomic<int64_t> hardDeadline{NO_DEADLINE};
    std::atomic<int32_t> armed{0};
    // A node clock: the milliseconds are the nodes of the search on nodeSource at nodeRate a second,
    // as an interface that charges nodes counts them, and the wall clock does not count. 0: the
    // wall clock. Set by the driver before it arms the timer.
    int64_t nodeRate = 0;
    const SearchContext *nodeSource = nullptr;
};

// What the clock of the search reads now, in milliseconds: the monotonic clock, or the node clock.
int64_t clockReading(const TimeControl &t);

// Arms the deadlines of the two budgets (milliseconds from now) and the 100 ms timer; returns true
// when no timer could be created.
bool startTimer(TimeControl &t, int64_t soft, int64_t hard);
// Starts the budgets of the running search again, from now: a search begun without a clock (a
// ponder search) becomes a timed one. Safe to call from any thread while the search runs; a
// search that has already ended is not affected, and the next startTimer replaces what it set.
void restartBudgets(TimeControl &t, int64_t soft, int64_t hard);
// Compares the clock with the deadlines and raises the stop signals; called by the timer and by
// the search.
void checkClock(TimeControl &t);
// One tick of the timer whose identifier is given.
void onTimerTick(TimeControl &t, int id);
// Ends the timer and waits for its thread, and lifts the deadlines; nothing when none runs.
void stopTimer(TimeControl &t);
