#include "search/time_control.h"

#include "frontend/clock_settings.h"
#include "frontend/shared_flags.h"
#include "platform/periodic_timer.h"

std::atomic<int32_t> softTicks{0};
std::atomic<int32_t> hardTicks{0};
std::atomic<int32_t> softTimeExpired{0};
std::atomic<int32_t> timerId{0};
std::atomic<int32_t> failHighPending{0};
std::atomic<int32_t> scoreDropping{0};

namespace {
int atLeastOne(int t) { return t < 1 ? 1 : t; }
}  // namespace

void allocateTime(Game &g) {
    const ClockSettings &c = clockSettings;
    g.depthLimit = 999;
    if (analyzeMode.load() != 0) {
        g.moveTimeTarget = g.moveTimeLimit = UNLIMITED_BUDGET;
        return;
    }
    const int m = c.movesPerControl;
    if (m > 0) {
        int played = (g.currentPly / 2) % m;
        int left = m - played;
        int t = atLeastOne((c.engineClock - 20) / left);
        int cap = 2 * ((c.baseSeconds * 10) / m);
        if (t >= cap) t = cap;
        t = atLeastOne(t);
        g.moveTimeTarget = g.moveTimeLimit = t;
        if (left > 1) g.moveTimeLimit = t + t / 2;
        return;
    }
    if (c.incrementTenths == 0 && c.baseSeconds <= 420) {
        int t = atLeastOne(c.engineClock / 40);
        g.moveTimeTarget = g.moveTimeLimit = t;
        if (t > 1) g.moveTimeLimit = t + t / 2;
        return;
    }
    const int inc = c.incrementTenths;
    const int rest = c.engineClock - 20;
    int t = atLeastOne(rest / 40) + inc;
    g.moveTimeTarget = t;
    g.moveTimeLimit = t + t / 2;
    if (g.moveTimeLimit >= rest) g.moveTimeTarget = g.moveTimeLimit = atLeastOne(rest);
    if (c.engineClock <= 20 && inc < c.engineClock) {
        // Living on the increment: a reply must cost less than it brings, or the clock drains move
        // by move until the flag falls. The timer cannot stop a search before its first tick, so the
        // soft budget is one tenth below the increment (0: stop at the first convenient point).
        g.moveTimeTarget = inc - 1;
        g.moveTimeLimit = atLeastOne(inc - 1);
    }
}

namespace {
void timerCallback() { onTimerTick(timerId.load()); }
}  // namespace

bool startTimer(int soft, int hard) {
    softTicks.store(soft);
    hardTicks.store(hard);
    // A soft budget of nothing is spent before the first tick.
    softTimeExpired.store(soft <= 0 ? 1 : 0);
    timerId.store(startPeriodicTimer(100, timerCallback));
    return timerId.load() == 0;
}

void onTimerTick(int id) {
    if (id == 0 || id != timerId.load()) return;
    if (softTicks.fetch_sub(1) == 1) softTimeExpired.fetch_add(1);
    if (softTimeExpired.load() != 0 && scoreDropping.load(std::memory_order_relaxed) == 0 &&
        failHighPending.load(std::memory_order_relaxed) == 0)
        abortSearch.exchange(1);
    if (hardTicks.fetch_sub(1) == 1) abortSearch.fetch_add(1);
}

void stopTimer() {
    int id = timerId.exchange(0);
    if (id != 0) killPeriodicTimer(id);
}
