// A periodic timer whose callback runs on a thread of its own until the timer is killed.
#pragma once

#include <cstdint>

// Called with the context the timer was started with.
using TimerCallback = void (*)(void *context);

// Returns a non-zero timer id, or 0 when the timer could not be created.
int startPeriodicTimer(uint32_t periodMs, TimerCallback callback, void *context);
// Stops the timer and waits for its thread; never call it from inside the callback.
void killPeriodicTimer(int timerId);
