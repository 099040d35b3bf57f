#include "platform/random.h"

#include <atomic>
#include <ctime>

namespace {
// The classic linear congruential generator of the C standard's example rand().
std::atomic<uint32_t> state{1};
}  // namespace

void seedRandom(uint32_t seed) { state.store(seed); }

void seedRandomWithTime() { seedRandom(static_cast<uint32_t>(std::time(nullptr))); }

int nextRandom() {
    uint32_t next = state.load() * 1103515245u + 12345u;
    state.store(next);
    return static_cast<int>((next >> 16) & 0x7FFF);
}
