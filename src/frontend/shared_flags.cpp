/*
 * Holds the one definition of both stop flags, initially clear.
 */
#include "frontend/shared_flags.h"

std::atomic<int32_t> engineBusy{0};
std::atomic<int32_t> stopRequested{0};
