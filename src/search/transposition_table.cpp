#include "search/transposition_table.h"

// Placeholder until the table itself is built: it keeps only the age.
int32_t tableAge = 0;

int64_t allocateTables(int64_t bytes) {
    tableAge = 0;
    return bytes;
}

void clearTranspositionTable() { tableAge = 0; }

void clearPawnHashTable() {}
