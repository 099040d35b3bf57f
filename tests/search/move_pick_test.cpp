#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include "search/move_pick.h"

namespace {

// A move and a list entry are told apart by the compiler: no number, move or entry stands in for
// another without a named conversion.
static_assert(!std::is_convertible_v<int, Move> && !std::is_convertible_v<Move, int>);
static_assert(!std::is_convertible_v<ScoredMove, Move> && !std::is_convertible_v<Move, ScoredMove>);
static_assert(!std::is_convertible_v<int, ScoredMove> && !std::is_convertible_v<ScoredMove, int>);

TEST(MovePick, AnEntryIsTheWordWhoseHighHalfIsItsScore) {
    // The vector picker reads four entries as 32-bit lanes and takes their high halves.
    const ScoredMove entry(makeMove(12, 28, MOVE_PROMOTE_ROOK), -2);
    uint32_t word;
    std::memcpy(&word, &entry, sizeof word);
    EXPECT_EQ(word & 0xFFFF, static_cast<uint32_t>(entry.move.code()));
    EXPECT_EQ(word >> 16, orderKey(entry));
    EXPECT_EQ(orderKey(entry), 0xFFFEu) << "a negative score sorts above every positive one";
}

TEST(MovePick, PicksAsAPlainScanForTheFirstLargestScore) {
    // Long enough for the vector path, with ties and negative scores among the entries.
    const int scores[] = {3, -1, 7, 0, 7, 32767, -32768, 3, 12, -1, 5, 0, 99};
    std::vector<ScoredMove> list;
    for (int i = 0; i < static_cast<int>(std::size(scores)); ++i) list.emplace_back(makeMove(8 + i, 16 + i), scores[i]);
    std::vector<ScoredMove> expected = list;
    for (size_t next = 0; next < expected.size(); ++next) {
        size_t best = next;
        for (size_t i = next + 1; i < expected.size(); ++i)
            if (static_cast<uint16_t>(expected[i].score) > static_cast<uint16_t>(expected[best].score)) best = i;
        std::swap(expected[next], expected[best]);
    }
    ScoredMove *const end = list.data() + list.size();
    for (ScoredMove *next = list.data(); next != end; ++next) pickBestEntry(next, end);
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], expected[i]) << i;
    EXPECT_EQ(list[0].score, -1) << "the first of the two largest unsigned scores";
}

}  // namespace
