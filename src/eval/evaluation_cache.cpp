/*
 * Owns the memory of the evaluation cache and forms its keys. A key joins the board's identity
 * with everything else the score depends on here: castling states, side to move, knowledge switch
 * and the current generation.
 */
#include "eval/evaluation_cache.h"

#include "eval/knowledge_switch.h"
#include "platform/large_block.h"

namespace {
constexpr uint64_t CACHE_BYTES = sizeof(EvaluationCacheEntry) * EVALUATION_CACHE_ENTRIES;
}

EvaluationCache::EvaluationCache() {
    void *block = allocateLargeBlock(CACHE_BYTES);
    largeBlock_ = block != nullptr;
    // The trailing parentheses zero the heap array, so its entries start with defined contents.
    entries_ =
        largeBlock_ ? static_cast<EvaluationCacheEntry *>(block) : new EvaluationCacheEntry[EVALUATION_CACHE_ENTRIES]();
}

EvaluationCache::~EvaluationCache() {
    // The block must go back to the allocator it came from.
    if (largeBlock_)
        freeLargeBlock(entries_, CACHE_BYTES);
    else
        delete[] entries_;
}

uint64_t EvaluationCache::keyFor(uint64_t identityKey, const NodeState &node, int blackToMove) const {
    // The castling states (-1, 0 or 1 each) packed a byte each and spread over the word: an odd
    // multiplier and a shift keep every packing distinct.
    const uint32_t castles = (static_cast<uint32_t>(node.castleKingside[0]) & 0xFF) |
                             (static_cast<uint32_t>(node.castleKingside[1]) & 0xFF) << 8 |
                             (static_cast<uint32_t>(node.castleQueenside[0]) & 0xFF) << 16 |
                             (static_cast<uint32_t>(node.castleQueenside[1]) & 0xFF) << 24;
    // The side to move takes bit 32 and the knowledge switch bit 33, just above the four castling
    // bytes, so no field overlaps another.
    uint64_t spread = (castles | static_cast<uint64_t>(blackToMove & 1) << 32 |
                       static_cast<uint64_t>(evaluationKnowledgeOn ? 0 : 1) << 33) *
                      0x9E3779B97F4A7C15ull;
    spread ^= spread >> 29;
    return identityKey ^ generationKey_ ^ spread;
}
