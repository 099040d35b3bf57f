#include "frontend/engine_tables.h"

#include <utility>

int64_t resizeTables(EngineTables &tables, int64_t bytes) {
    // Both fresh tables are had before either replaces its old one: all or nothing.
    TranspositionTable transposition;
    PawnHashTable pawns;
    const int64_t granted = transposition.resize(bytes);
    if (granted < 0 || !pawns.resize(granted / 8)) return -1;
    tables.transposition = std::move(transposition);
    tables.pawns = std::move(pawns);
    return granted;
}

void clearTables(EngineTables &tables) {
    tables.transposition.clear();
    tables.pawns.clear();
}

void attachTables(EngineTables &tables, SearchContext &context) {
    context.table = &tables.transposition;
    context.eval.pawnTable = &tables.pawns;
}
