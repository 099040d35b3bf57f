// Everything one search's evaluation works on: the board it plays its moves on, the weights it
// evaluates with, the tables prepared for its root and the cache of scores under those tables. Each search context owns
// one, so that searches on two contexts share no evaluation state.
#pragma once

#include "eval/evaluation_cache.h"
#include "eval/evaluation_preparation.h"
#include "eval/evaluation_weights.h"
#include "eval/pawn_hash_table.h"
#include "eval/search_board.h"

struct EvaluationState {
    SearchBoard board;
    // Changed only between searches, before the root is prepared.
    EvaluationWeights weights = BUILTIN_WEIGHTS;
    EvaluationTables tables;
    EvaluationCache cache;
    // The pawn entries every search shares, owned by whoever sized them; null for none.
    PawnHashTable *pawnTable = nullptr;
};
