// Milliseconds since an arbitrary start, 32 bits wide: differences are taken modulo 2^32.
#pragma once

#include <cstdint>

uint32_t tickCount();
// Milliseconds of the same steady clock, 64 bits wide: never wraps within a run.
int64_t monotonicMs();
void sleepMs(uint32_t milliseconds);
