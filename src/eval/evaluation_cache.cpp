#include "eval/evaluation_cache.h"

#include "eval/knowledge_switch.h"
#include "eval/search_board.h"
#include "platform/large_block.h"

namespace {

// On a huge page where the system grants one; a static array where it does not.
EvaluationCacheEntry fallbackCache[EVALUATION_CACHE_ENTRIES];
EvaluationCacheEntry *const cache = [] {
    void *block = allocateLargeBlock(sizeof fallbackCache);
    return block != nullptr ? static_cast<EvaluationCacheEntry *>(block) : fallbackCache;
}();
// Changes with every renewal, so that no earlier key matches.
uint64_t generationKey = board_identity::mix(0);
uint64_t generation = 0;

}  // namespace

uint64_t evaluationKey(const NodeState &node, int blackToMove) {
    return evaluationKeyFor(searchBoard.identityKey, node, blackToMove);
}

uint64_t evaluationKeyFor(uint64_t identityKey, const NodeState &node, int blackToMove) {
    // The castling states (-1, 0 or 1 each) packed a byte each and spread over the word: an odd
    // multiplier and a shift keep every packing distinct.
    const uint32_t castles = (static_cast<uint32_t>(node.castleKingside[0]) & 0xFF) |
                             (static_cast<uint32_t>(node.castleKingside[1]) & 0xFF) << 8 |
                             (static_cast<uint32_t>(node.castleQueenside[0]) & 0xFF) << 16 |
                             (static_cast<uint32_t>(node.castleQueenside[1]) & 0xFF) << 24;
    uint64_t spread = (castles | static_cast<uint64_t>(blackToMove & 1) << 32 |
                       static_cast<uint64_t>(evaluationKnowledgeOn ? 0 : 1) << 33) *
                      0x9E3779B97F4A7C15ull;
    spread ^= spread >> 29;
    return identityKey ^ generationKey ^ spread;
}

EvaluationCacheEntry &evaluationCacheEntry(uint64_t key) { return cache[key & (EVALUATION_CACHE_ENTRIES - 1)]; }

void renewEvaluationCache() { generationKey = board_identity::mix(++generation); }
