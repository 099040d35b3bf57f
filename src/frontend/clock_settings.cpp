#include "frontend/clock_settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

ClockSettings clockSettings;

int readLevelCommand(const char *text) {
    int moves = 0, minutes = 0, seconds = 0;
    double increment = 0;
    clockSettings.incrementTenths = 0;
    if (std::strchr(text, ':') != nullptr) {
        int count = std::sscanf(text, "%d %d:%d %lf", &moves, &minutes, &seconds, &increment);
        if (count >= 1) clockSettings.movesPerControl = moves;
        if (count < 3) return -1;
        clockSettings.baseSeconds = seconds + 60 * minutes;
        if (count >= 4) clockSettings.incrementTenths = static_cast<int32_t>(std::lround(increment * 10));
        return 0;
    }
    int count = std::sscanf(text, "%d %d %lf", &moves, &minutes, &increment);
    if (count >= 1) clockSettings.movesPerControl = moves;
    if (count < 2) return -1;
    clockSettings.baseSeconds = 60 * minutes;
    if (count >= 3) clockSettings.incrementTenths = static_cast<int32_t>(std::lround(increment * 10));
    return 0;
}

void readClockCommand(int32_t &clock, const char *text) {
    long centiseconds = std::strtol(text, nullptr, 10);
    if (centiseconds != 0) clock = static_cast<int32_t>(centiseconds / 10);
}
