// The C runtime's small pseudo-random generator: values 0..32767, seeded by the caller.
#pragma once

#include <cstdint>

inline constexpr int RANDOM_MAX = 32767;

// The classic linear congruential generator of the C standard's example rand(). Each drawer owns
// one; it is not shared between threads.
class Random {
public:
    void seed(uint32_t seed) { state_ = seed; }
    void seedWithTime();
    int next();

private:
    uint32_t state_ = 1;
};
