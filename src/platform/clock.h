// Milliseconds since an arbitrary start, 32 bits wide: differences are taken modulo 2^32.
#pragma once

#include <cstdint>

uint32_t tickCount();
void sleepMs(uint32_t milliseconds);
