// The weighted draw among a record's moves and the start position's fixed 60:40 rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "book/book_choice.h"
#include "book/book_record.h"
#include "platform/random.h"

namespace {

// Checks how a book move is drawn from records built in memory, first as weights, then as
// frequencies over thousands of draws, then through a temporary book file looked up by key.
// Records start zeroed, so unfilled entries have move 0 and end the list, and a record takes no
// more than BOOK_ENTRY_COUNT entries. Seeded generators make the counted draws repeatable.
BookRecord recordOf(const char *key, std::initializer_list<BookEntry> entries) {
    BookRecord record{};
    std::strncpy(record.key, key, BOOK_KEY_MAX_LENGTH);
    int i = 0;
    for (const BookEntry &e : entries) record.entries[i++] = e;
    return record;
}

// The generator is taken by reference so that its state advances from draw to draw; a copy would
// restart the same sequence on every call. A draw without a move is counted too, under NO_MOVE.
std::map<Move, int> drawMany(const BookRecord &record, int draws, Random &random) {
    std::map<Move, int> counts;
    for (int i = 0; i < draws; ++i) ++counts[bookChoose(record, random)];
    return counts;
}

// The caller closes the file, which also deletes it. The flush is needed because C does not allow
// reading a stream straight after writing to it.
std::FILE *fileWith(const BookRecord &record) {
    std::FILE *file = std::tmpfile();
    unsigned char bytes[BOOK_RECORD_SIZE];
    encodeBookRecord(record, bytes);
    std::fwrite(bytes, 1, sizeof bytes, file);
    std::fflush(file);
    return file;
}

const char *StartKey = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq -";

}  // namespace

TEST(BookChoice, WeightFollowsTheScorePercentage) {
    struct Case {
        uint16_t games, halfPoints;
        int weight;
    };
    // The expected weight is one plus the full tenths of the score percentage: 5 half points from
    // 3 games is 83%, so 8 + 1 = 9.
    const Case cases[] = {
        {0, 0, 6},    {0, 7, 6},  // no games: counted as 50%
        {10, 20, 11}, {10, 0, 1}, {10, 10, 6},  {10, 15, 8},
        {4, 1, 2},    {3, 5, 9},  {10, 21, 11}, {1, 65535, 11},  // more half points than games can give: capped
    };
    for (const Case &c : cases) {
        EXPECT_EQ(bookEntryWeight({c.games, c.halfPoints, 1}), c.weight)
            << c.games << " games, " << c.halfPoints << " half points";
    }
}

TEST(BookChoice, DrawsInProportionToTheWeights) {
    Random random;
    random.seed(12345);
    // weights 11, 6, 1 (sum 18) over 18,000 draws: expected 11,000, 6,000 and 1,000
    BookRecord record = recordOf("x", {{10, 20, 101}, {0, 0, 102}, {10, 0, 103}});
    auto counts = drawMany(record, 18000, random);
    // The size is checked before the lookups below, since indexing the map adds any move that is
    // missing.
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_NEAR(counts[Move(101)], 11000, 300);
    EXPECT_NEAR(counts[Move(102)], 6000, 300);
    EXPECT_NEAR(counts[Move(103)], 1000, 150);
}

TEST(BookChoice, FiveOverweightEntriesStayWithinTheDrawTable) {
    Random random;
    random.seed(777);
    // Each score is capped at 100%, so all five weigh 11 and share 55 slots equally, about 2,000
    // of the 10,000 draws each.
    BookRecord record = recordOf("x", {{1, 65535, 201}, {1, 60000, 202}, {2, 5000, 203}, {1, 300, 204}, {10, 20, 205}});
    auto counts = drawMany(record, 10000, random);
    ASSERT_EQ(counts.size(), 5u);
    for (int move = 201; move <= 205; ++move) EXPECT_NEAR(counts[Move(move)], 2000, 200) << move;
}

TEST(BookChoice, OnlyEntriesBeforeTheFirstEmptyMoveAreDrawn) {
    Random random;
    random.seed(1);
    EXPECT_EQ(bookChoose(recordOf("x", {}), random), NO_MOVE);
    // Move 303 would weigh 11 against 6 for 301, so counting past the gap would show up clearly
    // within 200 draws.
    auto counts = drawMany(recordOf("x", {{5, 5, 301}, {0, 0, 0}, {5, 10, 303}}), 200, random);
    EXPECT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[Move(301)], 200);
}

TEST(BookChoice, StartPositionPlaysE4OrD4WhateverItsRecordSays) {
    Random random;
    random.seed(4242);
    FreeText notices;
    // The record names only g1-f3 (0x0146); the start position ignores its entries.
    std::FILE *file = fileWith(recordOf(StartKey, {{100, 200, 0x0146}}));
    std::map<Move, int> counts;
    for (int i = 0; i < 10000; ++i) ++counts[bookMoveForKey(file, StartKey, random, notices)];
    std::fclose(file);
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_NEAR(counts[BOOK_E2E4], 6000, 250);
    EXPECT_NEAR(counts[BOOK_D2D4], 4000, 250);
}

TEST(BookChoice, PositionsMissingFromTheBookGiveNoMove) {
    // A book without the start position: the start position gets no move and the engine searches.
    Random random;
    FreeText notices;
    std::FILE *file = fileWith(recordOf("4k3/8/8/8/8/8/8/4K3/ w - -", {{1, 2, 0x0146}}));
    EXPECT_EQ(bookMoveForKey(file, StartKey, random, notices), NO_MOVE);
    // A lone entry is drawn whatever the generator gives, so no seed is needed.
    EXPECT_EQ(bookMoveForKey(file, "4k3/8/8/8/8/8/8/4K3/ w - -", random, notices), Move(0x0146));
    std::fclose(file);
    // A known position with an empty record has no move either.
    file = fileWith(recordOf("4k3/8/8/8/8/8/8/4K3/ w - -", {}));
    EXPECT_EQ(bookMoveForKey(file, "4k3/8/8/8/8/8/8/4K3/ w - -", random, notices), NO_MOVE);
    std::fclose(file);
}
