// Choosing a move from a book record: a draw weighted by each move's success.
#pragma once

#include <cstdio>
#include <vector>

#include "board/position.h"
#include "book/book_record.h"
#include "platform/free_text.h"
#include "platform/random.h"

inline constexpr int DRAW_TABLE_SIZE = 56;
inline constexpr int MAX_ENTRY_WEIGHT = 11;  // a move that scored 100%
inline constexpr const char *INITIAL_BOARD_TEXT = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
inline constexpr int INITIAL_BOARD_LENGTH = 43;
inline constexpr Move BOOK_E2E4 = makeMove(12, 28);
inline constexpr Move BOOK_D2D4 = makeMove(11, 27);

// The entry's score percentage, 50 when it holds no games.
float bookEntryPercentage(const BookEntry &entry);
// Draw-table slots the entry gets: 1 + tenths of its percentage, 1..11.
int bookEntryWeight(const BookEntry &entry);

// One of the record's moves by weighted draw, or NO_MOVE when it has none.
Move bookChoose(const BookRecord &record, Random &random);

// The move a found record gives for one random value (0..RANDOM_MAX): the same choice as
// bookMoveForKey, for tools that replay or count the engine's draws.
Move bookMoveForDraw(const char *key, const BookRecord &record, int randomValue);

// How often the engine plays a move of a found record: of the RANDOM_MAX + 1 values a draw can
// take, those that choose it.
struct BookShare {
    Move move;
    int draws;
};
// Every move the record (or the start position's rule) can give, most often drawn first.
std::vector<BookShare> bookShares(const char *key, const BookRecord &record);

// The book move for a position key: the start position plays e2-e4 or d2-d4 (60:40) whatever its
// record says; any other known position draws from its record. 0 when the file lacks the key.
Move bookMoveForKey(std::FILE *file, const char *key, Random &random, FreeText &notices);
// The same for the record found under the key.
Move bookMoveForRecord(const char *key, const BookRecord &record, Random &random);
