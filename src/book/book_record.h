// The book file's record: a position key and up to five moves with their game counts.
#pragma once

#include <cstdint>

inline constexpr int BOOK_RECORD_SIZE = 100;
inline constexpr int BOOK_KEY_SIZE = 70;  // the key's bytes, its ending 0 included
inline constexpr int BOOK_KEY_MAX_LENGTH = 69;
inline constexpr int BOOK_ENTRY_COUNT = 5;
inline constexpr int BOOK_ENTRY_SIZE = 6;

struct BookEntry {
    uint16_t games;
    uint16_t halfPoints;  // win 2, draw 1, loss 0 for the side that played the move
    uint16_t move;        // 0 ends the entry list
};

struct BookRecord {
    // The key text; one byte more than the file holds so that it always ends in 0, even when the
    // file's key bytes hold no ending 0 (such a key matches nothing).
    char key[BOOK_KEY_SIZE + 1];
    bool keyTerminated;
    BookEntry entries[BOOK_ENTRY_COUNT];
};

// Reads exactly BOOK_RECORD_SIZE bytes.
void decodeBookRecord(const unsigned char *bytes, BookRecord &record);
// Writes exactly BOOK_RECORD_SIZE bytes; the key bytes after its ending 0 are zero.
void encodeBookRecord(const BookRecord &record, unsigned char *bytes);

// Entries in use: those before the first whose move is 0.
int bookEntryCount(const BookRecord &record);
