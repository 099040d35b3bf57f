#include "frontend/clock_settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

ClockSettings clockSettings;

int32_t clampValue(int64_t value, int64_t low, int64_t high) {
    return static_cast<int32_t>(value < low ? low : value > high ? high : value);
}

namespace {

int32_t incrementTenthsOf(double seconds) {
    if (std::isnan(seconds)) return 0;
    double tenths = seconds * 10;
    if (tenths > CLOCK_LIMIT_TENTHS) tenths = CLOCK_LIMIT_TENTHS;
    if (tenths < -CLOCK_LIMIT_TENTHS) tenths = -CLOCK_LIMIT_TENTHS;
    return static_cast<int32_t>(std::lround(tenths));
}

}  // namespace

int readLevelCommand(const char *text) {
    long moves = 0, minutes = 0, seconds = 0;
    double increment = 0;
    clockSettings.incrementTenths = 0;
    if (std::strchr(text, ':') != nullptr) {
        int count = std::sscanf(text, "%ld %ld:%ld %lf", &moves, &minutes, &seconds, &increment);
        if (count >= 1) clockSettings.movesPerControl = clampToInt32(moves);
        if (count < 3) return -1;
        clockSettings.baseSeconds = clampBase(int64_t{clampBase(seconds)} + 60 * int64_t{clampBase(minutes)});
        if (count >= 4) clockSettings.incrementTenths = incrementTenthsOf(increment);
        return 0;
    }
    int count = std::sscanf(text, "%ld %ld %lf", &moves, &minutes, &increment);
    if (count >= 1) clockSettings.movesPerControl = clampToInt32(moves);
    if (count < 2) return -1;
    clockSettings.baseSeconds = clampBase(60 * int64_t{clampBase(minutes)});
    if (count >= 3) clockSettings.incrementTenths = incrementTenthsOf(increment);
    return 0;
}

void readClockCommand(int32_t &clock, const char *text) {
    long centiseconds = std::strtol(text, nullptr, 10);
    if (centiseconds != 0) clock = clampClock(centiseconds / 10);
}
