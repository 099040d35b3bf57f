// The machine's physical memory, for capping table sizes that come from outside.
#pragma once

#include <cstdint>

// Bytes of physical memory, or 0 when the system does not say.
uint64_t physicalMemoryBytes();
