// The tables every search of the engine shares, the transposition table and the pawn table, sized
// together from one byte budget and handed to the searches through their contexts.
#pragma once

#include <cstdint>

#include "eval/pawn_hash_table.h"
#include "search/search_context.h"
#include "search/transposition_table.h"

struct EngineTables {
    TranspositionTable transposition;
    PawnHashTable pawns;
};

// Sizes both tables from a byte count: the transposition table to what it grants for the count, the
// pawn table to an eighth of that. Returns the transposition table's bytes, or -1 when memory ran
// out: then both keep what they had.
int64_t resizeTables(EngineTables &tables, int64_t bytes);
// Empties both, so that the next search starts from nothing it learnt before.
void clearTables(EngineTables &tables);
// The context's searches, and its evaluation, work on these tables from now on.
void attachTables(EngineTables &tables, SearchContext &context);
