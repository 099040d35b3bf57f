// The machine's physical memory, for capping table sizes that come from outside.
#pragma once

#include <cstdint>

// Bytes of physical memory, or 0 when the system does not say; TORVANE_PHYSICAL_MEMORY_MB in the
// environment stands in for the system's figure.
uint64_t physicalMemoryBytes();
