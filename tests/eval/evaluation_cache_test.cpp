#include <gtest/gtest.h>

#include <cstdint>

#include "eval/evaluation_cache.h"

namespace {

// The entry shares one word between the key and the score: the score must come back with its sign,
// a key that differs above the score's bits must miss, and a score too wide must leave the entry as
// it was rather than come back cut.
TEST(EvaluationCacheEntry, PacksKeyAndScoreInOneWord) {
    const uint64_t key = 0xDEADBEEFCAFE1234ull;
    for (int score :
         {0, 1, -1, 8, -8, 12345, -12345, EvaluationCacheEntry::LARGEST_SCORE, -EvaluationCacheEntry::LARGEST_SCORE}) {
        EvaluationCacheEntry entry{};
        entry.store(key, score);
        EXPECT_TRUE(entry.holds(key)) << score;
        EXPECT_EQ(entry.score(), score);
        EXPECT_FALSE(entry.holds(key ^ (uint64_t{1} << 63))) << score;
        EXPECT_FALSE(entry.holds(key ^ (uint64_t{1} << EvaluationCacheEntry::SCORE_BITS))) << score;
    }
    EvaluationCacheEntry entry{};
    entry.store(key, -40);
    for (int wide : {EvaluationCacheEntry::LARGEST_SCORE + 1, -EvaluationCacheEntry::LARGEST_SCORE - 1, 1 << 30}) {
        entry.store(key ^ 0xFF00000000000000ull, wide);
        EXPECT_TRUE(entry.holds(key)) << wide;
        EXPECT_EQ(entry.score(), -40) << wide;
    }
}

}  // namespace
