// Time budgets from the clock settings, the deadlines and their protections, the stop test, and
// searches that must end within their budgets on the engine thread's stack.
#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "frontend/clock_settings.h"
#include "frontend/time_allocation.h"
#include "platform/clock.h"
#include "platform/periodic_timer.h"
#include "platform/thread.h"
#include "search/time_control.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

class TimeControlTest : public SearchTest {
protected:
    ClockSettings clockSettings;
    SearchLimits limits;
    // The clock of the fixture's context.
    TimeControl &time = context->time;
    void TearDown() override {
        stopTimer(time);
        time.stops.softTimeExpired.store(0);
        time.failHighPending.store(0);
        time.scoreDropping.store(0);
        time.firstIterationPending.store(0);
        SearchTest::TearDown();
    }
    void allocate(int movesPerControl, int baseSeconds, int64_t incrementMs, int64_t clock, int currentPly) {
        clockSettings.movesPerControl = movesPerControl;
        clockSettings.baseSeconds = baseSeconds;
        clockSettings.incrementMs = incrementMs;
        clockSettings.engineClock = clock;
        limits.depth = 5;
        allocateTime(clockSettings, currentPly, false, limits);
    }
};

TEST_F(TimeControlTest, AllocationFollowsTheClockSettings) {
    struct Case {
        int movesPerControl, baseSeconds;
        int64_t incrementMs, engineClock;
        int currentPly;
        int64_t target, limit;
    };
    const Case cases[] = {
        {40, 300, 0, 300000, -1, 7450, 11175},    // 40 moves in 5 minutes, at the start
        {0, 120, 2000, 120000, 10, 4950, 7425},   // 2 minutes plus 2 seconds
        {40, 300, 0, 300000, 78, 15000, 15000},   // one move left in the control: no extra half, and the cap
        {40, 60, 0, 300000, -1, 3000, 4500},      // twice the control's average caps the allowance
        {0, 300, 0, 400000, 0, 10000, 15000},     // short whole-game control without increment
        {0, 60, 6000, 60000, 0, 7450, 11175},     // a large increment
        {40, 300, 0, 10000, 77, 8000, 8000},      // last move of the control: all but the reserve
        {40, 300, 0, 8000, 77, 3970, 3970},       // on a short clock never over half of it
        {0, 120, 12000, 20000, 0, 18000, 18000},  // 2 minutes plus 12 s, 20 s left: all but the reserve
        {0, 120, 12000, 13000, 0, 6470, 6470},    // down to 13 s: a short clock
        // Short clocks: the budget shrinks with the clock and is never nothing.
        {0, 120, 2000, 1500, 10, 720, 720},  // less than the increment left
        {0, 10, 100, 2000, 0, 137, 170},     // 2 s and 0.1 s a move
        {0, 10, 100, 200, 0, 70, 70},
        {0, 600, 0, 1500, 0, 28, 42},  // ten-minute game down to 1.5 s
        {0, 120, 0, 3000, 0, 75, 112},
        {0, 120, 0, 1200, 0, 30, 30},  // 40 margins left: a fortieth of the clock
        {0, 120, 0, 1000, 0, 20, 20},  // below 40 margins: the square of the clock
        {0, 1, 10, 310, 0, 2, 2},
        {0, 60, 0, 50, 0, 1, 1},
        {0, 60, 10, 1, 0, 1, 1},
        {0, 60, 0, 0, 0, 100, 100},  // no clock given: a tenth of a second
        {0, 60, 100, -500, 0, 100, 100},
    };
    for (const Case &c : cases) {
        allocate(c.movesPerControl, c.baseSeconds, c.incrementMs, c.engineClock, c.currentPly);
        const std::string name = std::to_string(c.movesPerControl) + " " + std::to_string(c.baseSeconds) + " " +
                                 std::to_string(c.incrementMs) + " " + std::to_string(c.engineClock);
        EXPECT_EQ(limits.softBudget, c.target) << name;
        EXPECT_EQ(limits.hardBudget, c.limit) << name;
        EXPECT_EQ(limits.depth, 999);
    }
    allocateTime(clockSettings, 0, true, limits);
    EXPECT_EQ(limits.softBudget, UNLIMITED_BUDGET);
    EXPECT_EQ(limits.hardBudget, UNLIMITED_BUDGET);
}

// Over every clock from nothing to a minute, the hard budget grows with the clock and, on a short
// clock, stays within half of it and, in a whole-game control, within a twentieth plus the increment
// less the margin (or at most a fortieth of the clock where that leaves nothing); the soft budget
// never exceeds it.
TEST_F(TimeControlTest, BudgetsShrinkSmoothlyWithTheClock) {
    const struct {
        int movesPerControl, baseSeconds;
        int64_t incrementMs;
        int currentPly;
    } controls[] = {{0, 2, 0, 30},     {0, 5, 0, 30},   {0, 1, 10, 30},   {0, 10, 100, 30}, {0, 600, 0, 30},
                    {0, 60, 1000, 30}, {40, 300, 0, 0}, {40, 300, 0, 77}, {20, 60, 0, 30},  {0, 120, 12000, 30}};
    for (const auto &control : controls) {
        int64_t previous = 0;
        for (int64_t clock = 1; clock <= 60000; clock += clock < 5000 ? 1 : 7) {
            allocate(control.movesPerControl, control.baseSeconds, control.incrementMs, clock, control.currentPly);
            const std::string name = std::to_string(control.movesPerControl) + " " +
                                     std::to_string(control.baseSeconds) + " " + std::to_string(control.incrementMs) +
                                     " clock " + std::to_string(clock);
            ASSERT_GE(limits.softBudget, 1) << name;
            ASSERT_LE(limits.softBudget, limits.hardBudget) << name;
            ASSERT_GE(limits.hardBudget, previous) << name;
            previous = limits.hardBudget;
            if (clock > shortClockMs(clockSettings)) continue;
            int64_t ceiling = clock / 2;
            if (control.movesPerControl <= 0) ceiling = std::min(ceiling, clock / 20 + control.incrementMs);
            const int64_t least = std::max<int64_t>(clock / 40, 1);
            ASSERT_LE(limits.hardBudget, std::max(ceiling - DEFAULT_MOVE_OVERHEAD_MS, least)) << name;
        }
    }
    // The margin is a setting: with none, a 2 s clock and 0.1 s a move give the whole ceiling.
    clockSettings.moveOverheadMs = 0;
    allocate(0, 10, 100, 2000, 0);
    EXPECT_EQ(limits.hardBudget, 200);
    clockSettings.moveOverheadMs = 100;
    allocate(0, 10, 100, 2000, 0);
    EXPECT_EQ(limits.hardBudget, 100);
}

// The budgets of a normal clock as the formulas give them, step by step, in milliseconds: a share
// of the clock less a two-second reserve, capped per control, half as much again for the hard budget.
void formulaBudgets(int movesPerControl, int baseSeconds, int64_t incrementMs, int64_t clock, int currentPly,
                    int64_t &target, int64_t &limit) {
    const int64_t m = movesPerControl;
    if (m > 0) {
        const int64_t left = m - ((currentPly + 1) / 2) % m;
        int64_t t = std::max<int64_t>((clock - 2000) / left, 1);
        t = std::max<int64_t>(std::min<int64_t>(t, 2 * (baseSeconds * int64_t{1000} / m)), 1);
        target = t;
        limit = left > 1 ? t + t / 2 : t;
    } else if (incrementMs == 0 && baseSeconds <= 420) {
        target = std::max<int64_t>(clock / 40, 1);
        limit = target > 1 ? target + target / 2 : target;
    } else {
        const int64_t rest = clock - 2000;
        target = std::max<int64_t>(rest / 40, 1) + incrementMs;
        limit = target + target / 2;
        if (limit >= rest) target = limit = std::max<int64_t>(rest, 1);
    }
}

// Above a short clock (eight seconds, or forty replies' latency and the increment) the budgets are
// the formulas', every move of a control and every clock; the literal cases pin the formulas.
TEST_F(TimeControlTest, NormalClocksGetTheFormulasBudgets) {
    const struct {
        int movesPerControl, baseSeconds;
        int64_t incrementMs;
    } controls[] = {{0, 300, 0}, {40, 300, 0}, {0, 120, 12000}, {0, 900, 10000}, {0, 180, 2000}, {0, 600, 0}};
    for (const auto &control : controls) {
        for (int ply = -1; ply < 90; ply += 7) {
            for (int64_t clock = 8001; clock <= 900000; clock += 997) {
                allocate(control.movesPerControl, control.baseSeconds, control.incrementMs, clock, ply);
                if (clock <= 40 * DEFAULT_MOVE_OVERHEAD_MS + control.incrementMs) continue;
                int64_t target, limit;
                formulaBudgets(control.movesPerControl, control.baseSeconds, control.incrementMs, clock, ply, target,
                               limit);
                const std::string name = std::to_string(control.movesPerControl) + " " +
                                         std::to_string(control.baseSeconds) + " " +
                                         std::to_string(control.incrementMs) + " ply " + std::to_string(ply) +
                                         " clock " + std::to_string(clock);
                ASSERT_EQ(limits.softBudget, target) << name;
                ASSERT_EQ(limits.hardBudget, limit) << name;
            }
        }
    }
    const struct {
        int movesPerControl, baseSeconds;
        int64_t incrementMs, engineClock;
        int currentPly;
        int64_t target, limit;
    } cases[] = {
        {0, 120, 12000, 120000, 0, 14950, 22425},  // 2 minutes plus 12 s at the first move
        {0, 120, 12000, 20000, 10, 18000, 18000},  // and at 20 s: all but the reserve
        {0, 900, 10000, 400000, 10, 19950, 29925}, {0, 180, 2000, 80000, 10, 3950, 5925},
        {40, 300, 0, 20000, 76, 9000, 13500},  // two moves left in the control
        {40, 300, 0, 10000, 78, 8000, 8000},   // the last
    };
    for (const auto &c : cases) {
        allocate(c.movesPerControl, c.baseSeconds, c.incrementMs, c.engineClock, c.currentPly);
        const std::string name = std::to_string(c.movesPerControl) + " " + std::to_string(c.baseSeconds) + " " +
                                 std::to_string(c.incrementMs) + " " + std::to_string(c.engineClock);
        EXPECT_EQ(limits.softBudget, c.target) << name;
        EXPECT_EQ(limits.hardBudget, c.limit) << name;
    }
}

// 40 moves in 5 minutes with 10 s left: each side's 40th move is the last of the control and
// gets all but the reserve, its 41st starts the next control.
TEST_F(TimeControlTest, MovesPerControlCountTheSidesOwnMoves) {
    const struct {
        int currentPly;
        const char *move;
        int64_t target, limit;
    } cases[] = {
        {-1, "White's 1st", 200, 300},    {0, "Black's 1st", 200, 300},     {75, "White's 39th", 4000, 6000},
        {76, "Black's 39th", 4000, 6000}, {77, "White's 40th", 8000, 8000}, {78, "Black's 40th", 8000, 8000},
        {79, "White's 41st", 200, 300},   {80, "Black's 41st", 200, 300},   {157, "White's 80th", 8000, 8000},
    };
    for (const auto &c : cases) {
        allocate(40, 300, 0, 10000, c.currentPly);
        EXPECT_EQ(limits.softBudget, c.target) << c.move;
        EXPECT_EQ(limits.hardBudget, c.limit) << c.move;
    }
}

TEST_F(TimeControlTest, DeadlinesRaiseTheStop) {
    // The soft budget spent: its protections hold the stop back one by one.
    ASSERT_FALSE(startTimer(time, 0, UNLIMITED_BUDGET));
    EXPECT_EQ(time.stops.softTimeExpired.load(), 1) << "a soft budget of nothing is spent at once";
    EXPECT_EQ(time.stops.abort.load(), 1);
    for (std::atomic<int32_t> *protection : {&time.failHighPending, &time.scoreDropping, &time.firstIterationPending}) {
        time.stops.abort.store(0);
        protection->store(1);
        checkClock(time);
        onTimerTick(time, time.timerId.load());
        EXPECT_EQ(time.stops.abort.load(), 0);
        protection->store(0);
        checkClock(time);
        EXPECT_EQ(time.stops.abort.load(), 1) << "the first look after the protection ends stops";
    }

    // The hard budget stops whatever the flags.
    time.stops.abort.store(0);
    time.failHighPending.store(1);
    time.firstIterationPending.store(1);
    restartBudgets(time, UNLIMITED_BUDGET, 0);
    EXPECT_EQ(time.stops.softTimeExpired.load(), 0);
    onTimerTick(time, time.timerId.load() + 1);  // another timer's tick changes nothing
    EXPECT_EQ(time.stops.abort.load(), 0);
    checkClock(time);
    EXPECT_EQ(time.stops.abort.load(), 1);

    // Nothing counts once the timer is stopped, and a restart no longer arms it.
    stopTimer(time);
    time.stops.abort.store(0);
    time.failHighPending.store(0);
    time.firstIterationPending.store(0);
    restartBudgets(time, 0, 0);
    checkClock(time);
    EXPECT_EQ(time.stops.abort.load(), 0);
    EXPECT_EQ(time.stops.softTimeExpired.load(), 0);
}

TEST_F(TimeControlTest, StopTestBetweenRootMoves) {
    StopRecord record{0, 0, false, false};
    EXPECT_FALSE(shouldStop(time, 0, 5, record));
    time.stops.softTimeExpired.store(1);
    EXPECT_TRUE(shouldStop(time, -132, 5, record));
    EXPECT_FALSE(shouldStop(time, -133, 5, record)) << "a score 133 below the previous iteration keeps searching";
    time.firstIterationPending.store(1);
    EXPECT_FALSE(shouldStop(time, 0, 2, record)) << "the first iteration completes";
    time.firstIterationPending.store(0);
    record.changesThisIteration = 3;
    EXPECT_FALSE(shouldStop(time, 0, 5, record)) << "three changes of the best move keep searching";
    time.stops.softTimeExpired.store(0);
    record = {0, 0, true, true};
    EXPECT_FALSE(shouldStop(time, 0, 8, record));
    EXPECT_TRUE(shouldStop(time, 0, 9, record)) << "an easy move stops after iteration 9";
    record.changesThisSearch = 1;
    EXPECT_FALSE(shouldStop(time, 0, 9, record));
    record = {0, 0, true, false};
    time.stops.abort.store(1);
    EXPECT_TRUE(shouldStop(time, 0, 2, record));
}

int threadCount() {
    int n = 0;
    if (DIR *d = opendir("/proc/self/task")) {
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
    }
    return n;
}

struct ThreadedSearch {
    Game *g;
    EngineTables *tables;
    int64_t soft, hard;
    size_t stackBytes = TORVANE_ENGINE_STACK;
    int score = 0;
    uint32_t elapsed = 0;
    int depth = 0;
    std::atomic<int> done{0};
    // The context searched on; one of the search's own, on the tables, when none is given.
    SearchContext *context = nullptr;
};

void runSearch(void *raw) {
    auto *s = static_cast<ThreadedSearch *>(raw);
    const uint32_t start = tickCount();
    const SearchResult result = s->context != nullptr ? searchGame(*s->context, *s->g, s->soft, s->hard, 999)
                                                      : searchGame(*s->tables, *s->g, s->soft, s->hard, 999);
    s->score = result.score;
    s->elapsed = tickCount() - start;
    s->depth = result.depth;
    s->done.store(1);
}

void startOnEngineStack(ThreadedSearch &s) { ASSERT_TRUE(startThread(runSearch, &s, s.stackBytes)); }

void waitForSearch(ThreadedSearch &s) {
    for (int i = 0; i < 6000 && s.done.load() == 0; ++i) sleepMs(10);
    ASSERT_EQ(s.done.load(), 1);
}

// Runs a search on a thread with the engine thread's stack and waits for it.
void searchOnEngineStack(ThreadedSearch &s) {
    startOnEngineStack(s);
    waitForSearch(s);
}

// A busy machine can keep the search thread from the processor at the moment its budget runs out,
// and so make any one search late; a search that keeps its budget is on time in one of a few tries,
// while one that waits for something (the timer's tick) never is. Returns the quickest of up to
// five searches with these budgets, fresh tables for each, stopping at the first within the bound.
uint32_t quickestSearch(Game &g, EngineTables &tables, int64_t soft, int64_t hard, uint32_t bound) {
    uint32_t quickest = UINT32_MAX;
    for (int tries = 0; tries < 5 && quickest >= bound; ++tries) {
        // Each try searches on a context of its own, so the last search's stop cannot end this one.
        tables.transposition.clear();
        ThreadedSearch s{&g, &tables, soft, hard};
        searchOnEngineStack(s);
        EXPECT_NE(s.score, NO_SCORE);
        if (hard != UNLIMITED_BUDGET) {
            EXPECT_GE(s.elapsed, static_cast<uint32_t>(hard));
        }
        quickest = std::min(quickest, s.elapsed);
    }
    return quickest;
}

const char *const MIDDLE_GAME = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8";

TEST_F(TimeControlTest, HardBudgetEndsTheSearchInTimeAndTheTimerIsGone) {
    setUp(MIDDLE_GAME);
    const int before = threadCount();
    EXPECT_LT(quickestSearch(g, tables, UNLIMITED_BUDGET, 1000, 1200), 1200u);
    EXPECT_FALSE(isMarkedIllegal(g.legalMoves[0]));
    int after = threadCount();
    for (int i = 0; i < 100 && after != before; ++i) {
        sleepMs(10);
        after = threadCount();
    }
    EXPECT_EQ(after, before) << "neither the timer's thread nor the search thread is left";
}

// The search looks at the clock itself, so a budget shorter than the timer's period is kept.
TEST_F(TimeControlTest, BudgetsShorterThanATickAreKept) {
    setUp(MIDDLE_GAME);
    EXPECT_LT(quickestSearch(g, tables, UNLIMITED_BUDGET, 30, 80), 80u);
    EXPECT_LT(quickestSearch(g, tables, 20, UNLIMITED_BUDGET, 80), 80u) << "stopped before the first tick";
}

TEST_F(TimeControlTest, SoftBudgetStopsBetweenRootMoves) {
    setUp(MIDDLE_GAME);
    ThreadedSearch s{&g, &tables, 300, UNLIMITED_BUDGET};
    searchOnEngineStack(s);
    EXPECT_LT(s.elapsed, 3000u);
    EXPECT_GE(s.elapsed, 300u);
}

// With nothing left of the soft budget the search still completes its first iteration: every
// root move is searched, not only the first.
std::atomic<int> firstIterationSearches{0};
void countFirstIteration(int depth, Move, int, int, int, int) {
    if (depth == 2) firstIterationSearches.fetch_add(1);
}

TEST_F(TimeControlTest, ASoftBudgetOfNothingStillCompletesTheFirstIteration) {
    setUp(MIDDLE_GAME);
    int legal = 0;
    for (int i = 0; !isListEnd(g.legalMoves[i]); ++i)
        if (!isMarkedIllegal(g.legalMoves[i])) ++legal;
    firstIterationSearches.store(0);
    context->rootObserver = countFirstIteration;
    ThreadedSearch s{&g, &tables, 0, UNLIMITED_BUDGET};
    s.context = context.get();
    searchOnEngineStack(s);
    context->rootObserver = nullptr;
    EXPECT_NE(s.score, NO_SCORE);
    EXPECT_EQ(s.depth, 2) << "and ends after it";
    EXPECT_GE(firstIterationSearches.load(), legal);
}

// A search begun without a clock (a ponder search) gets its budgets from the moment they are
// restarted, from another thread, as on a ponder hit.
// As above, a busy machine may make one search late: the quickest of up to three keeps the bound.
TEST_F(TimeControlTest, RestartedBudgetsRunFromTheRestart) {
    setUp(MIDDLE_GAME);
    uint32_t quickest = UINT32_MAX;
    for (int tries = 0; tries < 3 && quickest >= 250; ++tries) {
        // The last try's stop would end this one after its first iteration.
        context->stops.abort.store(0);
        tables.transposition.clear();
        ThreadedSearch s{&g, &tables, UNLIMITED_BUDGET, UNLIMITED_BUDGET};
        s.context = context.get();
        startOnEngineStack(s);
        // Not a wait for output: the search is to run a while before its budgets restart, so that
        // a budget counted from the start would show.
        sleepMs(200);
        EXPECT_EQ(s.done.load(), 0);
        const uint32_t restart = tickCount();
        restartBudgets(time, UNLIMITED_BUDGET, 150);
        waitForSearch(s);
        const uint32_t sinceRestart = tickCount() - restart;
        EXPECT_GE(sinceRestart, 150u) << "not from the search's start";
        quickest = std::min(quickest, sinceRestart);
    }
    EXPECT_LT(quickest, 250u);
}

TEST_F(TimeControlTest, DeepestLinesFitTheEngineStack) {
    // Bare kings: the deepening runs through every iteration and its lines go deep. The same search
    // is then repeated on a stack cut down in proportion to the deepest ply it reached, so that a
    // search reaching ply 59 fits the engine thread's stack.
    setUp("7k/8/8/8/8/8/8/K7 w - - 0 1");
    ThreadedSearch first{&g, &tables, UNLIMITED_BUDGET, 30000};
    first.context = context.get();
    searchOnEngineStack(first);
    const int deepest = context->deepestPly;
    ASSERT_GE(deepest, 30);
    ASSERT_LE(deepest, 59);
    clearTables(tables);
    ThreadedSearch again{&g, &tables, UNLIMITED_BUDGET, 30000};
    again.context = context.get();
    again.stackBytes = static_cast<size_t>(TORVANE_ENGINE_STACK) * static_cast<size_t>(deepest) / 59;
    searchOnEngineStack(again);
    EXPECT_EQ(context->deepestPly, deepest);
    EXPECT_EQ(again.score, first.score);

    // Many pieces bearing on the same squares: long capture sequences below the horizon.
    setUp("1r1q1rk1/1b1nbppp/pp1ppn2/8/2PNP3/1PN1BP2/P2QB1PP/1R1R2K1 w - - 0 14");
    ThreadedSearch captures{&g, &tables, UNLIMITED_BUDGET, 2000};
    searchOnEngineStack(captures);
    EXPECT_NE(captures.score, NO_SCORE);
}

}  // namespace
