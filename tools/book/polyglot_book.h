// A Polyglot book read whole into memory, and the moves it gives a position.
#pragma once

#include <cstdint>
#include <vector>

#include "board/game.h"
#include "book/polyglot_key.h"

struct PolyglotBook {
    std::vector<PolyglotEntry> entries;  // sorted by key; entries of one key stay in file order
    long trailingBytes = 0;              // after the last whole entry
};

struct PolyglotMove {
    Move move;
    uint64_t weight;  // all the entries for this move added up; 0: known, but never played
};

// False when the file cannot be read.
bool readPolyglotBook(const char *name, PolyglotBook &book);

// The book's moves for the game's current position as legal moves, heaviest first (equal weights
// in the order the book lists them). Entries that match no legal move are counted in unmatched.
std::vector<PolyglotMove> polyglotMoves(const PolyglotBook &book, const Game &g, long *unmatched = nullptr);
