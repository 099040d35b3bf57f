/*
 * Runs the readers of the level, clock and move-time commands on the text that follows the command
 * word and checks the values they leave. Values are preset before a read where the test must tell
 * a field that was written from one left alone. Results are in milliseconds, except the base time
 * of a level, which is in seconds.
 */
#include <gtest/gtest.h>

#include "frontend/clock_settings.h"

namespace {

struct LevelCase {
    const char *text;
    int result;
    int moves, baseSeconds;
    int64_t incrementMs;
};

TEST(LevelCommand, ReadsMovesBaseAndIncrement) {
    // A failed read returns -1 but keeps what it had already taken: " 12" leaves 12 moves beside a
    // base of 60 seconds.
    const LevelCase cases[] = {
        {" 40 5 0", 0, 40, 300, 0},     {" 0 2 12", 0, 0, 120, 12000},
        {" 40 0:30 0", 0, 40, 30, 0},   {" 0 1:30 2", 0, 0, 90, 2000},
        {" 0 1 0.5", 0, 0, 60, 500},  // fractional increments count in milliseconds
        {" 0 0:10 0.1", 0, 0, 10, 100}, {" 0 0:10 0.015", 0, 0, 10, 15},
        {" 30 4", 0, 30, 240, 0},   // increment may be left out
        {" 40 5:", -1, 40, 60, 0},  // the moves were read before the failure
        {" 12", -1, 12, 60, 0},         {"", -1, 6, 60, 0},
    };
    for (const LevelCase &c : cases) {
        ClockSettings clockSettings;
        clockSettings.incrementMs = 99;  // every level command clears it first
        EXPECT_EQ(readLevelCommand(clockSettings, c.text), c.result) << c.text;
        EXPECT_EQ(clockSettings.movesPerControl, c.moves) << c.text;
        EXPECT_EQ(clockSettings.baseSeconds, c.baseSeconds) << c.text;
        EXPECT_EQ(clockSettings.incrementMs, c.incrementMs) << c.text;
    }
}

TEST(ClockCommand, CentisecondsBecomeMillisecondsAndZeroKeepsTheClock) {
    // One clock runs through the steps, so each expectation also depends on the reads before it.
    int64_t clock = 500;
    readClockCommand(clock, " 0");
    EXPECT_EQ(clock, 500);
    readClockCommand(clock, " 12345");
    EXPECT_EQ(clock, 123450);
    readClockCommand(clock, " 9");
    EXPECT_EQ(clock, 90) << "under a tenth still counts";
    readClockCommand(clock, " -250");
    EXPECT_EQ(clock, -2500);
    readClockCommand(clock, " 99999999999999999");
    EXPECT_EQ(clock, CLOCK_LIMIT_MS);
    clock = 70;
    readClockCommand(clock, "");
    EXPECT_EQ(clock, 70);
}

TEST(MoveTimeCommand, SecondsWithFractionsBecomeMilliseconds) {
    const struct {
        const char *text;
        int64_t ms;
    } cases[] = {{" 3", 3000}, {" 0.5", 500}, {" 0", 0}, {" -2", 0}, {"", 0}, {" 1e30", CLOCK_LIMIT_MS}};
    ClockSettings clockSettings;
    for (const auto &c : cases) {
        // With 77 in place first, the 0 expected for empty or negative text proves a write.
        clockSettings.fixedMoveMs = 77;
        readMoveTimeCommand(clockSettings, c.text);
        EXPECT_EQ(clockSettings.fixedMoveMs, c.ms) << c.text;
    }
}

}  // namespace
