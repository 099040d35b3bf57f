// Whole evaluations already made in this search, by the board's identity key, the castling states
// and the side to move. The search meets the same positions again and again (each iteration repeats
// the quiescence below the last), and while the root's tables stand a position's score cannot
// change; every preparation of a root starts the cache afresh.
#pragma once

#include <cstdint>

#include "eval/node_state.h"

struct EvaluationCacheEntry {
    uint64_t key;
    int32_t score;
    int32_t unused;
};

// 2 MiB: one huge page.
inline constexpr uint64_t EVALUATION_CACHE_ENTRIES = uint64_t{1} << 17;

// The key of the position on the search board with the node's castling states and the side to move.
uint64_t evaluationKey(const NodeState &node, int blackToMove);
// The same for another identity key of the board (a child's, to fetch its entry early).
uint64_t evaluationKeyFor(uint64_t identityKey, const NodeState &node, int blackToMove);
EvaluationCacheEntry &evaluationCacheEntry(uint64_t key);
// Makes every stored score unreachable (the root's tables or the knowledge switch changed).
void renewEvaluationCache();
