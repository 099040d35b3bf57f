// Transposition table and pawn hash table (sizes, clears, age).
#pragma once

#include <cstdint>

// Age of the running search, 0 after a clear; the game's take-back resets it.
extern int32_t tableAge;

// Sizes both tables from a byte count; returns the bytes granted, or -1 when memory ran out.
int64_t allocateTables(int64_t bytes);
void clearTranspositionTable();
void clearPawnHashTable();
