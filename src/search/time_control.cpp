#include "search/time_control.h"

#include <algorithm>
#include <limits>

#include "platform/clock.h"
#include "platform/periodic_timer.h"

std::atomic<int32_t> abortSearch{0};
std::atomic<int32_t> softTimeExpired{0};
std::atomic<int32_t> timerId{0};
std::atomic<int32_t> failHighPending{0};
std::atomic<int32_t> scoreDropping{0};
std::atomic<int32_t> firstIterationPending{0};

namespace {

constexpr int64_t NO_DEADLINE = std::numeric_limits<int64_t>::max();

// Deadlines on the monotonic clock; they count only while a timed search runs (armed).
std::atomic<int64_t> softDeadline{NO_DEADLINE};
std::atomic<int64_t> hardDeadline{NO_DEADLINE};
std::atomic<int32_t> armed{0};

int64_t deadlineAfter(int64_t now, int64_t budget) {
    return budget >= UNLIMITED_BUDGET ? NO_DEADLINE : now + std::max<int64_t>(budget, 0);
}

// The timer of the running search; it owns its thread.
PeriodicTimer clockTimer;

void timerCallback() { onTimerTick(timerId.load()); }
}  // namespace

bool startTimer(int64_t soft, int64_t hard) {
    const int64_t now = monotonicMs();
    softDeadline.store(deadlineAfter(now, soft));
    hardDeadline.store(deadlineAfter(now, hard));
    softTimeExpired.store(0);
    armed.store(1);
    checkClock();  // a soft budget of nothing is spent at once
    if (clockTimer.start(100, timerCallback)) {
        timerId.store(1);
        return false;
    }
    armed.store(0);
    return true;
}

void restartBudgets(int64_t soft, int64_t hard) {
    if (armed.load() == 0) return;
    const int64_t now = monotonicMs();
    hardDeadline.store(deadlineAfter(now, hard));
    softDeadline.store(deadlineAfter(now, soft));
    softTimeExpired.store(0);
}

void checkClock() {
    if (armed.load(std::memory_order_relaxed) == 0) return;
    const int64_t now = monotonicMs();
    if (softTimeExpired.load() == 0 && now >= softDeadline.load()) softTimeExpired.store(1);
    if (softTimeExpired.load() != 0 && scoreDropping.load(std::memory_order_relaxed) == 0 &&
        failHighPending.load(std::memory_order_relaxed) == 0 &&
        firstIterationPending.load(std::memory_order_relaxed) == 0)
        abortSearch.exchange(1);
    if (now >= hardDeadline.load()) abortSearch.exchange(1);
}

void onTimerTick(int id) {
    if (id == 0 || id != timerId.load()) return;
    checkClock();
}

void stopTimer() {
    armed.store(0);
    softDeadline.store(NO_DEADLINE);
    hardDeadline.store(NO_DEADLINE);
    timerId.store(0);
    clockTimer.stop();
}
