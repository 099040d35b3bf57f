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

// xboard "level MPS BASE INC" (BASE in minutes or minutes:seconds, INC in seconds, fractions
// allowed), given the text after the word. Returns 0, or -1 when too few numbers were read;
// fields read before the failure keep their new values.
int readLevelCommand(const char *text);

// xboard "time" / "otim" in centiseconds, given the text after the word: a non-zero value sets
// the clock in tenths (truncating), 0 leaves it as it was.
void readClockCommand(int32_t &clock, const char *text);
