/*
 * Owns the global pawn table, whose size is known only through its mask.
 */
#include "eval/pawn_hash_table.h"

#include <cstring>

#include "platform/large_block.h"

PawnHashSlot *pawnHashTable = nullptr;
uint64_t pawnHashMask = 0;

void installPawnHashTable(PawnHashSlot *table, uint64_t entries) {
    // Must precede the assignments below, since the old block's size comes from the old mask.
    if (pawnHashTable != nullptr) freeLargeBlock(pawnHashTable, (pawnHashMask + 1) * sizeof(PawnHashSlot));
    pawnHashTable = table;
    pawnHashMask = entries - 1;
}

void zeroPawnHashTable() {
    if (pawnHashTable != nullptr) std::memset(pawnHashTable, 0, (pawnHashMask + 1) * sizeof(PawnHashSlot));
}
