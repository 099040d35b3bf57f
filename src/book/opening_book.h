// Book moves for positions the book file knows.
#pragma once

#include <string>

#include "board/game.h"
#include "board/position.h"
#include "book/book_index.h"
#include "platform/free_text.h"
#include "platform/random.h"

// The engine's book: where it is read from, the index of its keys and the generator its draws take
// their values from.
struct OpeningBook {
    // The file the interface chose (bookFileChoice), empty for the usual places.
    std::string chosenFile;
    BookIndex index;
    Random random;
};

// Puts a book move first in the root list and returns 1, or returns 0 when the book has none.
// Every probe that finds no move uses up one of the game's book misses; with none left the book
// is not opened.
int bookMoveAtRoot(OpeningBook &book, Game &game, ScoredMove *list, const Position &root, FreeText &notices);

// The book's move for the game's current position (also while the search works on another
// position, as when pondering), or 0.
Move bookProbe(OpeningBook &book, const Game &game, FreeText &notices);

// Swaps the first legal entry with the book move's from and to squares to the front of the list;
// 1 when there was one, else 0.
int putBookMoveFirst(ScoredMove *list, Move bookMove);
