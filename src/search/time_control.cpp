/*
 * Turns a soft and a hard budget into absolute deadlines and raises the stop signals once the
 * clock reaches them. After startTimer arms the clock, the timer's ticks and the search's own
 * calls meet in checkClock, which acts only while armed is set. The threads share atomics;
 * nodeRate and nodeSource are plain fields, so they must be settled before arming.
 */
#include "search/time_control.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/periodic_timer.h"
#include "search/helper_pool.h"
#include "search/search_progress.h"

namespace {

int64_t deadlineAfter(int64_t now, int64_t budget) {
    // A negative budget counts as zero, so its deadline is now and the next check finds it
    // reached.
    return budget >= UNLIMITED_BUDGET ? TimeControl::NO_DEADLINE : now + std::max<int64_t>(budget, 0);
}

void timerCallback(void *context) {
    TimeControl &t = *static_cast<TimeControl *>(context);
    onTimerTick(t, t.timerId.load());
}
}  // namespace

int64_t clockReading(const TimeControl &t) {
    if (t.nodeRate <= 0 || t.nodeSource == nullptr) return monotonicMs();
    // At a nodeRate of 1000000, 50000 nodes read as 50 ms.
    return static_cast<int64_t>(searchNodes(*t.nodeSource) * 1000 / static_cast<uint64_t>(t.nodeRate));
}

bool startTimer(TimeControl &t, int64_t soft, int64_t hard) {
    const int64_t now = clockReading(t);
    t.softDeadline.store(deadlineAfter(now, soft));
    t.hardDeadline.store(deadlineAfter(now, hard));
    t.stops.softTimeExpired.store(0);
    t.armed.store(1);
    checkClock(t);  // a soft budget of nothing is spent at once
    if (t.timer.start(100, timerCallback, &t)) {
        // Published only after a successful start; until then onTimerTick drops ticks, because the
        // id is still 0.
        t.timerId.store(1);
        t.timerStarted.raise();
        return false;
    }
    t.armed.store(0);
    return true;
}

void restartBudgets(TimeControl &t, int64_t soft, int64_t hard) {
    if (t.armed.load() == 0) return;
    const int64_t now = clockReading(t);
    t.hardDeadline.store(deadlineAfter(now, hard));
    t.softDeadline.store(deadlineAfter(now, soft));
    // Cleared after the new deadlines are in place, since a check against the old soft deadline
    // could set it again.
    t.stops.softTimeExpired.store(0);
}

void checkClock(TimeControl &t) {
    if (t.armed.load(std::memory_order_relaxed) == 0) return;
    const int64_t now = clockReading(t);
    StopSignals &stops = t.stops;
    if (stops.softTimeExpired.load() == 0 && now >= t.softDeadline.load()) stops.softTimeExpired.store(1);
    // Soft expiry is remembered, so a stop held back by a protection comes at the first check
    // after the protection ends.
    if (stops.softTimeExpired.load() != 0 && t.scoreDropping.load(std::memory_order_relaxed) == 0 &&
        t.failHighPending.load(std::memory_order_relaxed) == 0 &&
        t.firstIterationPending.load(std::memory_order_relaxed) == 0)
        stops.abort.exchange(1);
    // The hard deadline ignores the protections.
    if (now >= t.hardDeadline.load()) stops.abort.exchange(1);
}

void onTimerTick(TimeControl &t, int id) {
    if (id == 0 || id != t.timerId.load()) return;
    checkClock(t);
}

void stopTimer(TimeControl &t) {
    t.armed.store(0);
    t.softDeadline.store(TimeControl::NO_DEADLINE);
    t.hardDeadline.store(TimeControl::NO_DEADLINE);
    // A tick that arrives while the timer is stopping sees id 0 and does nothing.
    t.timerId.store(0);
    t.timer.stop();
}
