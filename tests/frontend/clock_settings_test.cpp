#include <gtest/gtest.h>

#include "frontend/clock_settings.h"

namespace {

struct LevelCase {
    const char *text;
    int result;
    int moves, baseSeconds, incrementTenths;
};

TEST(LevelCommand, ReadsMovesBaseAndIncrement) {
    const LevelCase cases[] = {
        {" 40 5 0", 0, 40, 300, 0},
        {" 0 2 12", 0, 0, 120, 120},
        {" 40 0:30 0", 0, 40, 30, 0},
        {" 0 1:30 2", 0, 0, 90, 20},
        {" 0 1 0.5", 0, 0, 60, 5},      // fractional increments count in tenths
        {" 0 0:10 0.1", 0, 0, 10, 1},
        {" 30 4", 0, 30, 240, 0},        // increment may be left out
        {" 40 5:", -1, 40, 60, 0},       // the moves were read before the failure
        {" 12", -1, 12, 60, 0},
        {"", -1, 6, 60, 0},
    };
    for (const LevelCase &c : cases) {
        clockSettings = ClockSettings{};
        clockSettings.incrementTenths = 99;  // every level command clears it first
        EXPECT_EQ(readLevelCommand(c.text), c.result) << c.text;
        EXPECT_EQ(clockSettings.movesPerControl, c.moves) << c.text;
        EXPECT_EQ(clockSettings.baseSeconds, c.baseSeconds) << c.text;
        EXPECT_EQ(clockSettings.incrementTenths, c.incrementTenths) << c.text;
    }
}

TEST(ClockCommand, CentisecondsBecomeTenthsAndZeroKeepsTheClock) {
    int32_t clock = 500;
    readClockCommand(clock, " 0");
    EXPECT_EQ(clock, 500);
    readClockCommand(clock, " 12345");
    EXPECT_EQ(clock, 1234);
    readClockCommand(clock, " 9");
    EXPECT_EQ(clock, 0);  // non-zero but under a tenth
    clock = 70;
    readClockCommand(clock, "");
    EXPECT_EQ(clock, 70);
}

}  // namespace
