// The C runtime's small pseudo-random generator: values 0..32767, seeded by the caller.
#pragma once

#include <cstdint>

inline constexpr int RANDOM_MAX = 32767;

void seedRandom(uint32_t seed);
void seedRandomWithTime();
int nextRandom();
