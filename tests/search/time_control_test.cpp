// Time budgets from the clock settings, the timer's four steps, the stop test, and a search that
// must end within its hard budget on the engine thread's stack.
#include <dirent.h>

#include <atomic>

#include "frontend/clock_settings.h"
#include "platform/clock.h"
#include "platform/periodic_timer.h"
#include "platform/thread.h"
#include "search/time_control.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

class TimeControlTest : public SearchTest {
protected:
    ClockSettings saved;
    void SetUp() override {
        SearchTest::SetUp();
        saved = clockSettings;
    }
    void TearDown() override {
        clockSettings = saved;
        softTicks.store(0);
        hardTicks.store(0);
        softTimeExpired.store(0);
        failHighPending.store(0);
        scoreDropping.store(0);
        SearchTest::TearDown();
    }
};

TEST_F(TimeControlTest, AllocationFollowsTheClockSettings) {
    struct Case {
        int movesPerControl, baseSeconds, incrementTenths, engineClock, currentPly;
        int target, limit;
    };
    const Case cases[] = {
        {40, 300, 0, 3000, -1, 74, 111},  // 40 moves in 5 minutes, at the start
        {0, 120, 20, 1200, 10, 49, 73},   // 2 minutes plus 2 seconds
        {0, 120, 20, 15, 10, 1, 1},       // the same with 1.5 seconds left
        {40, 300, 0, 3000, 78, 150, 150},  // one move left in the control: no extra half, and the cap
        {40, 60, 0, 3000, -1, 30, 45},    // twice the control's average caps the allowance
        {0, 300, 0, 4000, 0, 100, 150},   // short whole-game control without increment
        {0, 300, 0, 30, 0, 1, 1},         // budgets never below one tenth
        {0, 600, 5, 10, 0, 4, 4},         // nearly no time left: a tenth less than the increment
        {0, 10, 1, 15, 0, 0, 1},          // 0.1 s increment, 1.5 s left: stop at the first chance
    };
    for (const Case &c : cases) {
        clockSettings.movesPerControl = c.movesPerControl;
        clockSettings.baseSeconds = c.baseSeconds;
        clockSettings.incrementTenths = c.incrementTenths;
        clockSettings.engineClock = c.engineClock;
        g.currentPly = c.currentPly;
        g.depthLimit = 5;
        allocateTime(g);
        EXPECT_EQ(g.moveTimeTarget, c.target) << c.movesPerControl << " " << c.baseSeconds << " " << c.engineClock;
        EXPECT_EQ(g.moveTimeLimit, c.limit) << c.movesPerControl << " " << c.baseSeconds << " " << c.engineClock;
        EXPECT_EQ(g.depthLimit, 999);
    }
    analyzeMode.store(1);
    allocateTime(g);
    analyzeMode.store(0);
    EXPECT_EQ(g.moveTimeTarget, UNLIMITED_BUDGET);
    EXPECT_EQ(g.moveTimeLimit, UNLIMITED_BUDGET);
}

TEST_F(TimeControlTest, TicksSpendTheBudgetsAndRaiseTheStop) {
    // Driven by hand: the identifier passed must be the running timer's.
    timerId.store(7);
    softTicks.store(2);
    hardTicks.store(4);
    softTimeExpired.store(0);
    onTimerTick(3);  // another timer's tick changes nothing
    EXPECT_EQ(softTicks.load(), 2);
    onTimerTick(7);
    EXPECT_EQ(softTimeExpired.load(), 0);
    EXPECT_EQ(abortSearch.load(), 0);

    failHighPending.store(1);  // a re-search after a fail high holds the soft stop back
    onTimerTick(7);
    EXPECT_EQ(softTimeExpired.load(), 1);
    EXPECT_EQ(abortSearch.load(), 0);
    failHighPending.store(0);
    scoreDropping.store(1);  // so does a falling score
    onTimerTick(7);
    EXPECT_EQ(abortSearch.load(), 0);
    scoreDropping.store(0);
    onTimerTick(7);  // protection over: the next tick stops; the hard budget runs out as well
    EXPECT_EQ(abortSearch.load(), 2);
    EXPECT_EQ(softTicks.load(), -2) << "the counters run on below zero";
    EXPECT_EQ(softTimeExpired.load(), 1) << "only the step from 1 to 0 counts";

    abortSearch.store(0);
    failHighPending.store(1);
    softTicks.store(100);
    hardTicks.store(1);  // the hard budget stops whatever the flags
    onTimerTick(7);
    EXPECT_EQ(abortSearch.load(), 1);
    timerId.store(0);
}

TEST_F(TimeControlTest, StopTestBetweenRootMoves) {
    StopRecord record{0, 0, false, false};
    EXPECT_FALSE(shouldStop(0, 5, record));
    softTimeExpired.store(1);
    EXPECT_TRUE(shouldStop(-132, 5, record));
    EXPECT_FALSE(shouldStop(-133, 5, record)) << "a score 133 below the previous iteration keeps searching";
    record.changesThisIteration = 3;
    EXPECT_FALSE(shouldStop(0, 5, record)) << "three changes of the best move keep searching";
    softTimeExpired.store(0);
    record = {0, 0, true, true};
    EXPECT_FALSE(shouldStop(0, 8, record));
    EXPECT_TRUE(shouldStop(0, 9, record)) << "an easy move stops after iteration 9";
    record.changesThisSearch = 1;
    EXPECT_FALSE(shouldStop(0, 9, record));
    record = {0, 0, true, false};
    abortSearch.store(1);
    EXPECT_TRUE(shouldStop(0, 2, record));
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
    int soft, hard;
    size_t stackBytes = TORVANE_ENGINE_STACK;
    int score = 0;
    uint32_t elapsed = 0;
    int depth = 0;
    std::atomic<int> done{0};
};

void runSearch(void *raw) {
    auto *s = static_cast<ThreadedSearch *>(raw);
    int depthWord = 999;
    const uint32_t start = tickCount();
    s->score = searchRoot(s->g->sideToMove, s->g->legalMoves, -32767, 200, 1, s->soft, s->hard, depthWord, 1,
                          s->g->workPosition, 0);
    s->elapsed = tickCount() - start;
    s->depth = depthWord;
    s->done.store(1);
}

// Runs a search on a thread with the engine thread's stack and waits for it.
void searchOnEngineStack(ThreadedSearch &s) {
    loadWorkPosition(*s.g);
    copyRepetitionTable();
    ASSERT_TRUE(startThread(runSearch, &s, s.stackBytes));
    for (int i = 0; i < 6000 && s.done.load() == 0; ++i) sleepMs(10);
    ASSERT_EQ(s.done.load(), 1);
}

TEST_F(TimeControlTest, HardBudgetEndsTheSearchInTimeAndTheTimerIsGone) {
    setUp("r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8");
    const int before = threadCount();
    ThreadedSearch s{&g, UNLIMITED_BUDGET, 10};
    searchOnEngineStack(s);
    EXPECT_LT(s.elapsed, 1200u);
    EXPECT_GE(s.elapsed, 900u);
    EXPECT_NE(s.score, NO_SCORE);
    EXPECT_FALSE(isMarkedIllegal(g.legalMoves[0]));
    int after = threadCount();
    for (int i = 0; i < 100 && after != before; ++i) {
        sleepMs(10);
        after = threadCount();
    }
    EXPECT_EQ(after, before) << "neither the timer's thread nor the search thread is left";
}

TEST_F(TimeControlTest, SoftBudgetStopsBetweenRootMoves) {
    setUp("r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8");
    ThreadedSearch s{&g, 3, UNLIMITED_BUDGET};
    searchOnEngineStack(s);
    EXPECT_LT(s.elapsed, 3000u);
    EXPECT_GE(s.elapsed, 250u);
}

// With nothing left of the soft budget the search ends at its first convenient point, long before
// the first tick: an engine living on a 0.1 s increment must reply faster than the increment.
TEST_F(TimeControlTest, ASoftBudgetOfNothingStopsBeforeTheFirstTick) {
    ASSERT_FALSE(startTimer(0, 1));
    EXPECT_EQ(softTimeExpired.load(), 1);
    killPeriodicTimer(timerId.load());
    timerId.store(0);

    setUp("r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8");
    ThreadedSearch s{&g, 0, 1};
    searchOnEngineStack(s);
    EXPECT_NE(s.score, NO_SCORE) << "the first root move of the first iteration was scored";
    EXPECT_FALSE(isMarkedIllegal(g.legalMoves[0]));
    EXPECT_EQ(s.depth, 2) << "the search ended in its first iteration, not at the hard budget's tick";
}

TEST_F(TimeControlTest, DeepestLinesFitTheEngineStack) {
    // Bare kings: the deepening runs through every iteration and its lines go deep. The same search
    // is then repeated on a stack cut down in proportion to the deepest ply it reached, so that a
    // search reaching ply 59 fits the engine thread's stack.
    setUp("7k/8/8/8/8/8/8/K7 w - - 0 1");
    ThreadedSearch first{&g, UNLIMITED_BUDGET, 300};
    searchOnEngineStack(first);
    const int deepest = deepestPly;
    ASSERT_GE(deepest, 30);
    ASSERT_LE(deepest, 59);
    clearTranspositionTable();
    clearPawnHashTable();
    ThreadedSearch again{&g, UNLIMITED_BUDGET, 300};
    again.stackBytes = static_cast<size_t>(TORVANE_ENGINE_STACK) * static_cast<size_t>(deepest) / 59;
    searchOnEngineStack(again);
    EXPECT_EQ(deepestPly, deepest);
    EXPECT_EQ(again.score, first.score);

    // Many pieces bearing on the same squares: long capture sequences below the horizon.
    setUp("1r1q1rk1/1b1nbppp/pp1ppn2/8/2PNP3/1PN1BP2/P2QB1PP/1R1R2K1 w - - 0 14");
    ThreadedSearch captures{&g, UNLIMITED_BUDGET, 20};
    searchOnEngineStack(captures);
    EXPECT_NE(captures.score, NO_SCORE);
}

}  // namespace
