#include "platform/clock.h"

#include <chrono>
#include <thread>

int64_t monotonicMs() {
    // The steady clock never jumps with the wall clock.
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

// Truncation gives the wrap-around.
uint32_t tickCount() { return static_cast<uint32_t>(monotonicMs()); }

void sleepMs(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
