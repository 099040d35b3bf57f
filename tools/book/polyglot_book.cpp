/*
 * Loads fixed-size entries from a file and sorts them by key, so that a position's entries form
 * one run that a binary search finds. The lookup turns that run into legal moves for the game,
 * adds up repeated moves and puts the heaviest first.
 */
#include "polyglot_book.h"

#include <algorithm>
#include <cstdio>

namespace {

bool keyBefore(const PolyglotEntry &a, const PolyglotEntry &b) { return a.key < b.key; }

}  // namespace

bool readPolyglotBook(const char *name, PolyglotBook &book) {
    std::FILE *file = std::fopen(name, "rb");
    if (file == nullptr) return false;
    unsigned char bytes[POLYGLOT_ENTRY_SIZE];
    size_t got;
    while ((got = std::fread(bytes, 1, sizeof bytes, file)) == sizeof bytes)
        book.entries.push_back(decodePolyglotEntry(bytes));
    // The read that ended the loop came up short, so got holds the size of the incomplete tail, or
    // 0 when the file ended on a whole entry.
    book.trailingBytes = static_cast<long>(got);
    std::fclose(file);
    std::stable_sort(book.entries.begin(), book.entries.end(), keyBefore);
    return true;
}

std::vector<PolyglotMove> polyglotMoves(const PolyglotBook &book, const Game &g, long *unmatched) {
    // Only the key takes part in the comparison, so the zeros in the probe entry have no effect.
    // The search relies on the sort done when the book was read.
    auto [first, last] =
        std::equal_range(book.entries.begin(), book.entries.end(), PolyglotEntry{polyglotKey(g), 0, 0}, keyBefore);
    std::vector<PolyglotMove> moves;
    for (auto e = first; e != last; ++e) {
        Move move = polyglotMoveToMove(g, e->move);
        if (move == NO_MOVE) {
            if (unmatched != nullptr) ++*unmatched;
            continue;
        }
        auto same = std::find_if(moves.begin(), moves.end(), [&](const PolyglotMove &m) { return m.move == move; });
        if (same == moves.end())
            moves.push_back({move, e->weight});
        else
            same->weight += e->weight;
    }
    std::stable_sort(moves.begin(), moves.end(),
                     [](const PolyglotMove &a, const PolyglotMove &b) { return a.weight > b.weight; });
    return moves;
}
