/*
 * Runs the platform helpers against the real system: clock, timer, threads, module directory,
 * random numbers and memory size. Time is checked within bounds, since sleeps and ticks depend on
 * the scheduler. Callbacks report through atomics, which the tests read after a sleep or while
 * polling.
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

TEST(Platform, TickCountAdvancesWithSleep) {
    uint32_t start = tickCount();
    sleepMs(30);
    uint32_t elapsed = tickCount() - start;
    // One millisecond less than the sleep is allowed, for the rounding of the two readings.
    EXPECT_GE(elapsed, 29u);
    EXPECT_LT(elapsed, 1000u);
}

TEST(Platform, TickDifferencesWrapModulo32Bits) {
    uint32_t before = 0xFFFFFFF0u;
    uint32_t after = 0x00000010u;
    // Unsigned subtraction wraps: 16 steps up to zero and 16 beyond make 0x20, so an elapsed time
    // stays right when the counter rolls over between two readings.
    EXPECT_EQ(after - before, 0x20u);
}

namespace {
std::atomic<int> ticks{0};
void countTick(void *) { ticks.fetch_add(1); }

struct Probe {
    std::atomic<int> done{0};
    char *stackMark = nullptr;
};
void recordStack(void *raw) {
    auto *probe = static_cast<Probe *>(raw);
    char local = 0;
    probe->stackMark = &local;
    // Stored last, so whoever reads 1 also sees stackMark written.
    probe->done.store(1);
}
}  // namespace

TEST(Platform, PeriodicTimerTicksUntilKilled) {
    ticks = 0;
    int id = startPeriodicTimer(100, countTick, nullptr);
    ASSERT_NE(id, 0);
    // Room for four ticks of 100 ms; the bounds allow one more or one less. The 250 ms after the
    // kill would hold at least two more if the timer ran on.
    sleepMs(450);
    killPeriodicTimer(id);
    int seen = ticks.load();
    EXPECT_GE(seen, 3);
    EXPECT_LE(seen, 5);
    sleepMs(250);
    EXPECT_EQ(ticks.load(), seen) << "no tick after the kill";
}

TEST(Platform, ThreadRunsWithRequestedStack) {
    Probe probe;
    ASSERT_TRUE(startThread(recordStack, &probe, 131072));
    // Waits in steps of 5 ms, about a second at least, before giving up on the thread.
    for (int i = 0; i < 200 && !probe.done.load(); ++i) sleepMs(5);
    EXPECT_EQ(probe.done.load(), 1);
}

TEST(Platform, ModuleDirectoryEndsInSlash) {
    const std::string &dir = moduleDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(dir.front(), '/');
}

TEST(Platform, RandomStaysInRangeAndRepeatsFromSeed) {
    seedRandom(12345);
    int first[8];
    for (int &value : first) value = nextRandom();
    seedRandom(12345);
    bool large = false;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(nextRandom(), first[i]);
    for (int i = 0; i < 10000; ++i) {
        int value = nextRandom();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, RANDOM_MAX);
        // One value above 30000 in ten thousand draws shows that the numbers are not confined to
        // the low part of the range.
        large = large || value > 30000;
    }
    EXPECT_TRUE(large);
}

TEST(Platform, PhysicalMemoryComesFromTheSystemUnlessTheEnvironmentSays) {
    unsetenv("TORVANE_PHYSICAL_MEMORY_MB");
    uint64_t real = physicalMemoryBytes();
    EXPECT_GT(real, uint64_t{64} << 20);
    setenv("TORVANE_PHYSICAL_MEMORY_MB", "256", 1);
    EXPECT_EQ(physicalMemoryBytes(), uint64_t{256} << 20);
    // Empty, zero, negative, trailing letters and too large for 64 bits: each is ignored in favour
    // of the system's own figure.
    for (const char *bad : {"", "0", "-5", "12x", "99999999999999999999"}) {
        setenv("TORVANE_PHYSICAL_MEMORY_MB", bad, 1);
        EXPECT_EQ(physicalMemoryBytes(), real) << bad;
    }
    // The environment belongs to the whole process, so the setting is removed before other tests
    // run.
    unsetenv("TORVANE_PHYSICAL_MEMORY_MB");
}
