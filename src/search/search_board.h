// The one board on which the search plays its moves in place.
#pragma once

#include <cstdint>

#include "board/position.h"

// The piece arrays of a position, with the same meaning and sentinels. Filled from the root before
// every root move; between fills only the search's play and take-back operations change it.
// Beside the arrays the same pieces as square sets, kept in step by the same operations, for the
// attack tests and the evaluation's mask work.
struct SearchBoard {
    int32_t pieceSquare[32];
    int32_t board[64];
    int32_t pieceKind[33];
    int32_t pieceValue[33];
    uint64_t sideSquares[2];  // [colour]: every piece of the side
    uint64_t kindSquares[7];  // [kind]: both sides' pieces of the kind (the pawn kinds are one colour each)
};

extern SearchBoard searchBoard;

void fillSearchBoard(const Position &position);
// Rebuilds the square sets from the piece arrays (after a test or a tool set the arrays by hand).
void refreshSquareSets(SearchBoard &b);

// A piece of the side and kind leaves one square for another, or appears or vanishes on one.
inline void moveSquareSets(SearchBoard &b, int side, int kind, int from, int to) {
    const uint64_t both = (uint64_t{1} << from) | (uint64_t{1} << to);
    b.sideSquares[side] ^= both;
    b.kindSquares[kind] ^= both;
}
inline void toggleSquareSets(SearchBoard &b, int side, int kind, int square) {
    b.sideSquares[side] ^= uint64_t{1} << square;
    b.kindSquares[kind] ^= uint64_t{1} << square;
}

// Square sets of one side's pieces of a kind, and of everything.
inline uint64_t piecesOf(const SearchBoard &b, int side, int kind) { return b.kindSquares[kind] & b.sideSquares[side]; }
inline uint64_t occupiedSquares(const SearchBoard &b) { return b.sideSquares[0] | b.sideSquares[1]; }
