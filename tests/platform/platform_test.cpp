/*
 * Runs the platform layer against the real clock, real threads and the process environment. Timing
 * checks therefore use ranges wide enough for a loaded machine, and callbacks report through
 * atomics that the test reads afterwards. The random generator is checked by comparing two
 * instances with one seed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/module_directory.h"
#include "platform/periodic_timer.h"
#include "platform/physical_memory.h"
#include "platform/random.h"
#include "platform/thread.h"
#include "platform/wake_signal.h"

TEST(Platform, TickCountAdvancesWithSleep) {
    uint32_t start = tickCount();
    sleepMs(30);
    uint32_t elapsed = tickCount() - start;
    // One less than the sleep, since whole ticks can count a 30 ms wait as 29.
    EXPECT_GE(elapsed, 29u);
    EXPECT_LT(elapsed, 1000u);
}

TEST(Platform, TickDifferencesWrapModulo32Bits) {
    uint32_t before = 0xFFFFFFF0u;
    uint32_t after = 0x00000010u;
    // 16 ticks up to the wrap and 16 after it make 32, or 0x20; unsigned subtraction needs no
    // special case.
    EXPECT_EQ(after - before, 0x20u);
}

namespace {
std::atomic<int> ticks{0}, otherTicks{0};
void countTick(void *) { ticks.fetch_add(1); }
void countOtherTick(void *) { otherTicks.fetch_add(1); }

struct Probe {
    std::atomic<int> done{0};
    char *stackMark = nullptr;
    WakeSignal finished;
};
void recordStack(void *raw) {
    auto *probe = static_cast<Probe *>(raw);
    char local = 0;
    probe->stackMark = &local;
    // Stored before the raise, so that a waiter woken by it finds its condition true.
    probe->done.store(1);
    probe->finished.raise();
}
}  // namespace

TEST(Platform, PeriodicTimerTicksUntilStopped) {
    ticks = 0;
    otherTicks = 0;
    PeriodicTimer timer, other;
    ASSERT_TRUE(timer.start(100, countTick, nullptr));
    ASSERT_TRUE(other.start(100, countOtherTick, nullptr));
    sleepMs(450);
    timer.stop();
    int seen = ticks.load();
    // A period of 100 ms fits four times into 450 ms; one tick either way is allowed.
    EXPECT_GE(seen, 3);
    EXPECT_LE(seen, 5);
    sleepMs(250);
    EXPECT_EQ(ticks.load(), seen) << "no tick after the stop";
    // By now the other timer has run for about 700 ms, so some seven ticks are due.
    EXPECT_GE(otherTicks.load(), 5) << "stopping one timer leaves the other running";
    other.stop();

    // A stopped timer starts again; a period of nothing starts nothing.
    ASSERT_TRUE(timer.start(50, countTick, nullptr));
    sleepMs(180);
    timer.stop();
    // The count was not reset, so a single new tick is enough to pass what was seen before.
    EXPECT_GT(ticks.load(), seen);
    EXPECT_FALSE(timer.start(0, countTick, nullptr));
}

TEST(Platform, ThreadRunsWithRequestedStack) {
    // Outlives the detached thread, which may still be inside the raise when the wait returns.
    static Probe probe;
    ASSERT_TRUE(startThread(recordStack, &probe, 131072));
    // The thread's end is waited for, with a minute's deadline for a busy machine.
    EXPECT_TRUE(probe.finished.waitFor(60000, [&] { return probe.done.load() == 1; }));
}

TEST(Platform, ModuleDirectoryEndsInSlash) {
    const std::string &dir = moduleDirectory();
    // Fatal, because back() and front() on an empty string are undefined.
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(dir.front(), '/');
}

TEST(Platform, RandomStaysInRangeAndRepeatsFromSeed) {
    Random random;
    random.seed(12345);
    int first[8];
    for (int &value : first) value = random.next();
    // A second generator with the same seed repeats the values, whatever the first draws meanwhile.
    Random again;
    again.seed(12345);
    bool large = false;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(again.next(), first[i]);
        random.next();
    }
    for (int i = 0; i < 10000; ++i) {
        int value = again.next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, RANDOM_MAX);
        // The bounds alone would also accept a generator that returns only small values.
        large = large || value > 30000;
    }
    EXPECT_TRUE(large);
}

TEST(Platform, PhysicalMemoryComesFromTheSystemUnlessTheEnvironmentSays) {
    // Cleared first, so that the reference value is the system's own.
    unsetenv("TORVANE_PHYSICAL_MEMORY_MB");
    uint64_t real = physicalMemoryBytes();
    EXPECT_GT(real, uint64_t{64} << 20);
    setenv("TORVANE_PHYSICAL_MEMORY_MB", "256", 1);
    EXPECT_EQ(physicalMemoryBytes(), uint64_t{256} << 20);
    // Empty, zero, negative, followed by a letter, and too large for 64 bits: each falls back to
    // the system's value.
    for (const char *bad : {"", "0", "-5", "12x", "99999999999999999999"}) {
        setenv("TORVANE_PHYSICAL_MEMORY_MB", bad, 1);
        EXPECT_EQ(physicalMemoryBytes(), real) << bad;
    }
    // The environment belongs to the whole process, so the last bad value must not reach later
    // tests.
    unsetenv("TORVANE_PHYSICAL_MEMORY_MB");
}
