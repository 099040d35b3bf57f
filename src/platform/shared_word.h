// Words of the tables that several searching threads read and write without a lock: each word is
// read and written whole, and a reader tells a torn entry by its own check word.
#pragma once

#include <atomic>
#include <cstdint>

inline uint32_t loadSharedWord(const uint32_t &word) {
    return std::atomic_ref<uint32_t>(const_cast<uint32_t &>(word)).load(std::memory_order_relaxed);
}

inline void storeSharedWord(uint32_t &word, uint32_t value) {
    std::atomic_ref<uint32_t>(word).store(value, std::memory_order_relaxed);
}
