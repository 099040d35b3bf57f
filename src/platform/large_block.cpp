#include "platform/large_block.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// The address sanitizer watches heap blocks only: its builds take the tables from the heap.
#if defined(__SANITIZE_ADDRESS__)
#define TORVANE_HEAP_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORVANE_HEAP_BLOCKS 1
#endif
#endif

#if defined(__linux__) && !defined(TORVANE_HEAP_BLOCKS)

namespace {
constexpr size_t HUGE_PAGE = size_t{2} << 20;
}

void *allocateLargeBlock(size_t bytes) {
    if (bytes == 0) return nullptr;
    // Over-ask by one huge page and give back the ends, so that the block starts on a boundary.
    const size_t length = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    void *raw = mmap(nullptr, length + HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + HUGE_PAGE - 1) & ~(uintptr_t{HUGE_PAGE} - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const size_t tail = start + length + HUGE_PAGE - (aligned + length);
    if (tail > 0) munmap(reinterpret_cast<void *>(aligned + length), tail);
    void *block = reinterpret_cast<void *>(aligned);
    madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void freeLargeBlock(void *block, size_t bytes) {
    if (block == nullptr) return;
    munmap(block, (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE);
}

#else

void *allocateLargeBlock(size_t bytes) { return bytes == 0 ? nullptr : std::calloc(bytes, 1); }

void freeLargeBlock(void *block, size_t) { std::free(block); }

#endif
