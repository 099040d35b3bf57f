// Squares and pieces as a player names them, so that tests read "a black rook on d8" rather than
// square numbers and piece slots.
#pragma once

#include <string>

#include "board/game.h"
#include "board/position.h"

// The square a name like "e4" names (a1 = 0, h1 = 7, a8 = 56).
constexpr int sq(const char *name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

// The name of a square, "e4".
std::string squareName(int square);

// The move code of "e2e4", "e7e8q" (q r b n), "e5d6ep", made from the squares without the notation
// code; castling is given as its own code (WHITE_CASTLE_KINGSIDE ...) instead.
Move mv(const char *text);

// The piece on the square as its FEN letter, upper case for White and lower case for Black, or '.'
// when the square is empty.
char pieceOn(const Position &position, const char *square);
char pieceOn(const Game &game, const char *square);
