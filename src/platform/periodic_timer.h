// A periodic timer whose callback runs on a thread of its own until the timer is killed.
#pragma once

#include <cstdint>

using TimerCallback = void (*)();

// Returns a non-zero timer id, or 0 when the timer could not be created.
int startPeriodicTimer(uint32_t periodMs, TimerCallback callback);
// Stops the timer and waits for its thread; never call it from inside the callback.
void killPeriodicTimer(int timerId);
