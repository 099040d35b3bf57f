// What one search works on besides the shared tables: the move lists of its plies and its
// move-ordering memory. A context serves one search at a time; searches on two contexts share
// only the transposition, pawn and repetition tables.
#pragma once

#include "board/position.h"
#include "search/node_search.h"
#include "search/ordering_tables.h"

struct SearchContext {
    // Move storage of the node at each ply, so that no list lives on the searching thread's stack.
    ScoredMove plyMoves[MAX_PLY + 1][MAX_MOVES];
    OrderingTables ordering;
};
