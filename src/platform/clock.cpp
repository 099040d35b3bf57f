#include "platform/clock.h"

#include <chrono>
#include <thread>

uint32_t tickCount() {
    // The steady clock never jumps with the wall clock; truncation gives the wrap-around.
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void sleepMs(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
