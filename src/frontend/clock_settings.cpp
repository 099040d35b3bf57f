/*
 * Parses the text of the clock commands into ClockSettings. Each number is clamped before it is
 * multiplied or narrowed, so wild input ends at a limit instead of overflowing.
 */
#include "frontend/clock_settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int32_t clampValue(int64_t value, int64_t low, int64_t high) {
    return static_cast<int32_t>(value < low ? low : value > high ? high : value);
}

namespace {

int64_t millisecondsOf(double seconds) {
    // NaN passes both comparisons below unclamped, and llround has no defined result for it.
    if (std::isnan(seconds)) return 0;
    double ms = seconds * 1000;
    if (ms > static_cast<double>(CLOCK_LIMIT_MS)) ms = static_cast<double>(CLOCK_LIMIT_MS);
    if (ms < -static_cast<double>(CLOCK_LIMIT_MS)) ms = -static_cast<double>(CLOCK_LIMIT_MS);
    return std::llround(ms);
}

}  // namespace

int readLevelCommand(ClockSettings &clock, const char *text) {
    long moves = 0, minutes = 0, seconds = 0;
    double increment = 0;
    // Cleared first, so a command without an increment does not keep the old one.
    clock.incrementMs = 0;
    if (std::strchr(text, ':') != nullptr) {
        int count = std::sscanf(text, "%ld %ld:%ld %lf", &moves, &minutes, &seconds, &increment);
        if (count >= 1) clock.movesPerControl = clampToInt32(moves);
        if (count < 3) return -1;
        // Both parts are clamped before the sum: "40 5:30 0.5" gives 40 moves, 330 seconds and 500
        // ms.
        clock.baseSeconds = clampBase(int64_t{clampBase(seconds)} + 60 * int64_t{clampBase(minutes)});
        if (count >= 4) clock.incrementMs = millisecondsOf(increment);
        return 0;
    }
    int count = std::sscanf(text, "%ld %ld %lf", &moves, &minutes, &increment);
    if (count >= 1) clock.movesPerControl = clampToInt32(moves);
    if (count < 2) return -1;
    clock.baseSeconds = clampBase(60 * int64_t{clampBase(minutes)});
    if (count >= 3) clock.incrementMs = millisecondsOf(increment);
    return 0;
}

void readClockCommand(int64_t &clock, const char *text) {
    // A tenth of the limit, as a centisecond is 10 ms: 6000 becomes 60000.
    const int64_t limit = CLOCK_LIMIT_MS / 10;
    long long centiseconds = std::strtoll(text, nullptr, 10);
    if (centiseconds > limit) centiseconds = limit;
    if (centiseconds < -limit) centiseconds = -limit;
    if (centiseconds != 0) clock = 10 * int64_t{centiseconds};
}

void readMoveTimeCommand(ClockSettings &clock, const char *text) {
    int64_t ms = millisecondsOf(std::strtod(text, nullptr));
    // Zero means not set, so a negative or unreadable time removes the fixed move time.
    clock.fixedMoveMs = ms > 0 ? ms : 0;
}

void readNodeRateCommand(ClockSettings &clock, const char *text) {
    long long rate = std::strtoll(text, nullptr, 10);
    clock.nodeRate = rate > 0 ? clampToInt32(rate) : 0;
}
