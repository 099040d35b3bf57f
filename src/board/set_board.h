// A position held only as square sets, for the rules perft's last plies: moves are played on the sets
// without the position record (no slots, values or hash keys) and the legal moves are listed or
// counted from the sets. Move codes and legality are those of the rules generator.
#pragma once

#include <cstdint>

#include "board/position.h"

// Castling rights still held, one bit each.
inline constexpr int WHITE_KINGSIDE_RIGHT = 1;
inline constexpr int WHITE_QUEENSIDE_RIGHT = 2;
inline constexpr int BLACK_KINGSIDE_RIGHT = 4;
inline constexpr int BLACK_QUEENSIDE_RIGHT = 8;

struct SetBoard {
    uint64_t side[2];
    uint64_t pawns, knights, kings;
    uint64_t diagonal, straight;  // diagonal: bishops and queens; straight: rooks and queens
    int toMove;
    int rights;     // the castling bits above
    Move incoming;  // the move that reached the position (NO_MOVE for none): only a double step allows en passant
    bool operator==(const SetBoard &) const = default;
};

// Whether the sets can play the position's castling: each right held has its king on the e file and
// its rook in the corner, as in the standard game (a Chess960 position's other files are left to the
// rules generator).
bool setsPlayCastlingOf(const Position &position);

// The sets of a position with side to move, reached by incoming.
SetBoard setBoardOf(const Position &position, int side, Move incoming);

// The position after a legal move of the side to move. A right is held only while its king and rook
// stand untouched on their home squares, so a move from or to one of those squares ends it (the
// rules position keeps rights by piece slots; the two agree as long as a held right's rook slot is
// the one on its corner, which set-up and play both keep).
SetBoard playOnSets(const SetBoard &board, Move move);

// The number of legal moves of the side to move (a promotion counts as its four moves).
int countLegalOnSets(const SetBoard &board);

// The legal moves of the side to move into list (room for MAX_MOVES, ended by NO_MOVE); returns their number.
int listLegalOnSets(const SetBoard &board, Move *list);
