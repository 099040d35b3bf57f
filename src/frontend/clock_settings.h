// The clock quantities set by the protocol commands and read by the time allocation.
#pragma once

#include <cstdint>

// What a reply costs beyond the search itself: the interface's latency in reading the move and
// charging the clock. Kept off every budget that the clock pays for.
inline constexpr int64_t DEFAULT_MOVE_OVERHEAD_MS = 30;

// Times are kept in milliseconds, finer than any protocol sends them (UCI milliseconds, xboard
// centiseconds and fractional increments), so that short clocks are spent as given.
struct ClockSettings {
    int32_t movesPerControl = 6;  // 0 or less: the whole game
    int32_t baseSeconds = 60;
    int64_t incrementMs = 0;
    int64_t engineClock = 0;    // milliseconds
    int64_t opponentClock = 0;  // milliseconds
    // Fixed searches of xboard's "st" (milliseconds) and "sd", 0 when not set; applied over the
    // time allocation.
    int64_t fixedMoveMs = 0;
    int32_t fixedDepth = 0;
    int64_t moveOverheadMs = DEFAULT_MOVE_OVERHEAD_MS;
    // xboard's "nps": the engine's clock runs on the nodes searched at this many a second, as the
    // interface charges it; 0 when not set: the clock on the wall.
    int64_t nodeRate = 0;
};

// Interfaces may send any number; the time allocation multiplies and adds these fields, so they are
// kept within thirty days (and moves, depths and sizes within 32 bits) where they enter.
inline constexpr int64_t CLOCK_LIMIT_MS = int64_t{2592000} * 1000;
inline constexpr int64_t BASE_LIMIT_SECONDS = 2592000;
int32_t clampValue(int64_t value, int64_t low, int64_t high);
inline int64_t clampClock(int64_t ms) {
    return ms < -CLOCK_LIMIT_MS ? -CLOCK_LIMIT_MS : ms > CLOCK_LIMIT_MS ? CLOCK_LIMIT_MS : ms;
}
inline int32_t clampBase(int64_t seconds) { return clampValue(seconds, -BASE_LIMIT_SECONDS, BASE_LIMIT_SECONDS); }
inline int32_t clampToInt32(int64_t value) { return clampValue(value, INT32_MIN, INT32_MAX); }

// xboard "level MPS BASE INC" (BASE in minutes or minutes:seconds, INC in seconds, fractions
// allowed), given the text after the word. Returns 0, or -1 when too few numbers were read;
// fields read before the failure keep their new values.
int readLevelCommand(ClockSettings &clock, const char *text);

// xboard "time" / "otim" in centiseconds, given the text after the word: a non-zero value sets
// the clock in milliseconds, 0 leaves it as it was.
void readClockCommand(int64_t &clock, const char *text);

// xboard "st" in seconds, fractions allowed, given the text after the word.
void readMoveTimeCommand(ClockSettings &clock, const char *text);

// xboard "nps" in nodes a second, given the text after the word; 0 or less: the wall clock.
void readNodeRateCommand(ClockSettings &clock, const char *text);
