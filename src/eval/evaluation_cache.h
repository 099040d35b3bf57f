// Whole evaluations already made in this search, by the board's identity key, the castling states
// and the side to move. The search meets the same positions again and again (each iteration repeats
// the quiescence below the last), and while the root's tables stand a position's score cannot
// change; every preparation of a root starts the cache afresh. Each search context owns one, since
// its scores hold only for the root its tables were prepared for.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "eval/search_board.h"

// One word: the key's high 40 bits (its low bits chose the entry) over the score's low 24, so that
// twice as many entries fit the processor's caches as with the key and score apart. A score too
// large for 24 bits (only weights far beyond the built-in ones make one) is not stored.
struct EvaluationCacheEntry {
    uint64_t word;

    static constexpr int SCORE_BITS = 24;
    static constexpr uint64_t SCORE_MASK = (uint64_t{1} << SCORE_BITS) - 1;
    static constexpr int LARGEST_SCORE = (1 << (SCORE_BITS - 1)) - 1;

    bool holds(uint64_t key) const { return ((word ^ key) >> SCORE_BITS) == 0; }
    int score() const { return static_cast<int32_t>(static_cast<uint32_t>(word) << 8) >> 8; }
    void store(uint64_t key, int score) {
        if (score >= -LARGEST_SCORE && score <= LARGEST_SCORE)
            word = (key & ~SCORE_MASK) | (static_cast<uint64_t>(static_cast<uint32_t>(score)) & SCORE_MASK);
    }
};
static_assert(sizeof(EvaluationCacheEntry) == 8, "a cache entry is one word");

// 8 MiB: four huge pages. The search meets more positions than 2 MiB holds, and every hit
// saves a whole evaluation.
inline constexpr uint64_t EVALUATION_CACHE_ENTRIES = uint64_t{1} << 20;

class EvaluationCache {
public:
    // Takes its block once: a huge page where the system grants one, else the heap.
    EvaluationCache();
    ~EvaluationCache();
    EvaluationCache(const EvaluationCache &) = delete;
    EvaluationCache &operator=(const EvaluationCache &) = delete;

    // The key of the position on the board with the node's castling states and the side to move.
    uint64_t key(const SearchBoard &b, const NodeState &node, int blackToMove) const {
        return keyFor(b.identityKey, node, blackToMove);
    }
    // The same for another identity key of the board (a child's, to fetch its entry early).
    uint64_t keyFor(uint64_t identityKey, const NodeState &node, int blackToMove) const;
    EvaluationCacheEntry &entry(uint64_t key) { return entries_[key & (EVALUATION_CACHE_ENTRIES - 1)]; }
    // Makes every stored score unreachable (the root's tables or the knowledge switch changed).
    void renew() { generationKey_ = board_identity::mix(++generation_); }

private:
    EvaluationCacheEntry *entries_;
    bool largeBlock_;
    // Changes with every renewal, so that no earlier key matches.
    uint64_t generationKey_ = board_identity::mix(0);
    uint64_t generation_ = 0;
};
