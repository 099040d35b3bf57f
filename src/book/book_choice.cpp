/*
 * Chooses book moves by a weighted draw, in which an entry's score percentage sets how many places
 * it gets in a table and a random value picks the place. bookMoveForDraw depends only on its
 * arguments, so bookShares can run it over every random value and report the exact odds of play.
 */
#include "book/book_choice.h"

#include <algorithm>
#include <cstring>

#include "book/book_file.h"

float bookEntryPercentage(const BookEntry &entry) {
    // An entry without games counts as even, which also avoids dividing by zero.
    if (entry.games == 0) return 50.0f;
    return (entry.halfPoints * 0.5f / entry.games) * 100.0f;
}

int bookEntryWeight(const BookEntry &entry) {
    // One plus a tenth of the percentage, truncated: 3 half points from 2 games are 75%, so weight
    // 8; 0% still gives 1.
    int weight = 1 - static_cast<int>(bookEntryPercentage(entry) / -10.0f);
    // More half points than two per game is not a real result; capping keeps five entries within
    // the draw table.
    if (weight > MAX_ENTRY_WEIGHT) weight = MAX_ENTRY_WEIGHT;
    return weight;
}

namespace {

Move chooseWithDraw(const BookRecord &record, int count, int randomValue) {
    int drawTable[DRAW_TABLE_SIZE];
    int filled = 0;
    for (int i = 0; i < count; ++i) {
        int weight = bookEntryWeight(record.entries[i]);
        for (int k = 0; k < weight && filled < DRAW_TABLE_SIZE; ++k) drawTable[filled++] = i;
    }
    // With weights 8 and 3, places 0-7 hold entry 0 and 8-10 entry 1; value 20 % 11 = 9 picks
    // entry 1. The count must be positive, or `filled` would be zero.
    return Move(record.entries[drawTable[randomValue % filled]].move);
}

}  // namespace

Move bookChoose(const BookRecord &record, Random &random) {
    int count = bookEntryCount(record);
    if (count == 0) return NO_MOVE;
    return chooseWithDraw(record, count, random.next());
}

Move bookMoveForDraw(const char *key, const BookRecord &record, int randomValue) {
    if (std::strncmp(key, INITIAL_BOARD_TEXT, INITIAL_BOARD_LENGTH) == 0) {
        // The initial position ignores the record.
        return randomValue % 100 < 60 ? BOOK_E2E4 : BOOK_D2D4;
    }
    int count = bookEntryCount(record);
    if (count == 0) return NO_MOVE;
    return chooseWithDraw(record, count, randomValue);
}

std::vector<BookShare> bookShares(const char *key, const BookRecord &record) {
    std::vector<BookShare> shares;
    for (int value = 0; value <= RANDOM_MAX; ++value) {
        Move move = bookMoveForDraw(key, record, value);
        if (move == NO_MOVE) break;  // a record without moves gives none for any value
        // Entries with the same move share one count.
        auto known = std::find_if(shares.begin(), shares.end(), [&](const BookShare &s) { return s.move == move; });
        if (known == shares.end())
            shares.push_back({move, 1});
        else
            ++known->draws;
    }
    // Stable, so equal shares keep the order in which they were first drawn.
    std::stable_sort(shares.begin(), shares.end(),
                     [](const BookShare &a, const BookShare &b) { return a.draws > b.draws; });
    return shares;
}

Move bookMoveForKey(std::FILE *file, const char *key, Random &random, FreeText &notices) {
    BookRecord record;
    if (!bookFind(file, key, record, notices)) return NO_MOVE;
    return bookMoveForRecord(key, record, random);
}

// The initial position goes on even with an empty record, since its move does not come from there.
Move bookMoveForRecord(const char *key, const BookRecord &record, Random &random) {
    // An empty record gives no move and takes no random value.
    if (std::strncmp(key, INITIAL_BOARD_TEXT, INITIAL_BOARD_LENGTH) != 0 && bookEntryCount(record) == 0) return NO_MOVE;
    return bookMoveForDraw(key, record, random.next());
}
