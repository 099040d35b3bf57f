/*
 * Owns the block of pawn entries, keeping mask_ one below a power-of-two entry count.
 */
#include "eval/pawn_hash_table.h"

#include <cstring>
#include <utility>

#include "platform/large_block.h"

PawnHashTable::~PawnHashTable() { freeLargeBlock(table_, entries() * sizeof(PawnHashSlot)); }

void PawnHashTable::swap(PawnHashTable &other) noexcept {
    std::swap(table_, other.table_);
    std::swap(mask_, other.mask_);
}

bool PawnHashTable::resize(int64_t bytes) {
    // With 12-byte entries, 100 bytes give 8 of them; zero or less still gives one.
    uint64_t count = 1;
    while (static_cast<int64_t>(count * 2 * sizeof(PawnHashSlot)) <= bytes) count *= 2;
    auto *table = static_cast<PawnHashSlot *>(allocateLargeBlock(count * sizeof(PawnHashSlot)));
    if (table == nullptr) return false;
    // entries() reads table_ and mask_, so this comes before either changes.
    freeLargeBlock(table_, entries() * sizeof(PawnHashSlot));
    table_ = table;
    mask_ = count - 1;
    return true;
}

void PawnHashTable::clear() {
    if (table_ != nullptr) std::memset(table_, 0, entries() * sizeof(PawnHashSlot));
}
