// Zeroed memory for the big hash tables, taken straight from the system: aligned to 2 MiB and offered
// for huge pages, so that the tables' random probes miss the address cache far less often.
#pragma once

#include <cstddef>

// A zeroed block of the given bytes, or nullptr when the system refuses it. Its pages are only
// committed when first touched.
void *allocateLargeBlock(size_t bytes);
// Gives back a block of allocateLargeBlock with the same byte count; nothing for nullptr.
void freeLargeBlock(void *block, size_t bytes);
