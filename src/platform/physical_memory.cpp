#include "platform/physical_memory.h"

#include <unistd.h>

#include <cstdlib>

uint64_t physicalMemoryBytes() {
    // A machine shared with other engines (or a test) may say how much of it is ours to plan with.
    if (const char *given = std::getenv("TORVANE_PHYSICAL_MEMORY_MB")) {
        char *end = nullptr;
        unsigned long long megabytes = std::strtoull(given, &end, 10);
        if (end != given && *end == '\0' && megabytes > 0 && megabytes < (1ull << 40))
            return static_cast<uint64_t>(megabytes) << 20;
    }
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}
