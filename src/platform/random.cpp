/*
 * Steps a 32-bit state and returns its bits 16 to 30.
 */
#include "platform/random.h"

#include <ctime>

void Random::seedWithTime() { seed(static_cast<uint32_t>(std::time(nullptr))); }

int Random::next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
}
