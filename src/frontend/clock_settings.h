// The clock quantities set by the protocol commands and read by the time allocation.
#pragma once

#include <cstdint>

struct ClockSettings {
    int32_t movesPerControl = 6;   // 0 or less: the whole game
    int32_t baseSeconds = 60;
    int32_t incrementTenths = 0;   // kept in tenths so that 0.1 s and 0.5 s increments count
    int32_t engineClock = 0;       // tenths of a second
    int32_t opponentClock = 0;     // tenths of a second
    // Fixed searches of xboard's "st" and "sd", 0 when not set; applied over the time allocation.
    int32_t secondsPerMove = 0;
    int32_t fixedDepth = 0;
};

extern ClockSettings clockSettings;

// Interfaces may send any number; the time allocation multiplies and adds these fields, so they are
// kept within thirty days (and moves, depths and sizes within 32 bits) where they enter.
inline constexpr int64_t CLOCK_LIMIT_TENTHS = 25920000;
inline constexpr int64_t BASE_LIMIT_SECONDS = 2592000;
int32_t clampValue(int64_t value, int64_t low, int64_t high);
inline int32_t clampClock(int64_t tenths) { return clampValue(tenths, -CLOCK_LIMIT_TENTHS, CLOCK_LIMIT_TENTHS); }
inline int32_t clampBase(int64_t seconds) { return clampValue(seconds, -BASE_LIMIT_SECONDS, BASE_LIMIT_SECONDS); }
inline int32_t clampToInt32(int64_t value) { return clampValue(value, INT32_MIN, INT32_MAX); }

// xboard "level MPS BASE INC" (BASE in minutes or minutes:seconds, INC in seconds, fractions
// allowed), given the text after the word. Returns 0, or -1 when too few numbers were read;
// fields read before the failure keep their new values.
int readLevelCommand(const char *text);

// xboard "time" / "otim" in centiseconds, given the text after the word: a non-zero value sets
// the clock in tenths (truncating), 0 leaves it as it was.
void readClockCommand(int32_t &clock, const char *text);
