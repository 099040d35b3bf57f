// The clock quantities set by the protocol commands and read by the time allocation.
#pragma once

#include <cstdint>

struct ClockSettings {
    int32_t movesPerControl = 6;   // 0 or less: the whole game
    int32_t baseSeconds = 60;
    int32_t incrementTenths = 0;   // kept in tenths so that 0.1 s and 0.5 s increments count
    int32_t engineClock = 0;       // tenths of a second
    int32_t opponentClock = 0;     // tenths of a second
};

extern ClockSettings clockSettings;
