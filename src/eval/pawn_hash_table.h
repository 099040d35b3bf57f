// The cache of pawn-structure scores, keyed by the pawn key.
#pragma once

#include <cstdint>

struct PawnHashEntry {
    uint32_t check;  // check word of the pawn key
    int16_t score;
    uint16_t kingSquares;  // Black's king square x 256 + White's
    uint8_t pieceCounts;   // Black's piece count x 16 + White's
    uint8_t whitePasser;   // leading passer squares, 0 for none
    uint8_t blackPasser;
    uint8_t unused;
};
static_assert(sizeof(PawnHashEntry) == 12, "a pawn entry is 12 bytes");

extern PawnHashEntry *pawnHashTable;
extern uint64_t pawnHashMask;  // entry count - 1

// Takes over a zeroed block of the given entries (a power of two) from allocateLargeBlock and gives
// the previous table back.
void installPawnHashTable(PawnHashEntry *table, uint64_t entries);
void zeroPawnHashTable();
