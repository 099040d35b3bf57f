// Moves as text: coordinate notation in and out, standard algebraic notation out.
#pragma once

#include <cstddef>
#include <string>

#include "board/castling_rooks.h"
#include "board/game.h"
#include "board/position.h"

// The move a coordinate text (e2e4, e7e8q, e7e8=Q, e5d6ep) or castling text (O-O, 0-0-0)
// names for the side, or NO_MOVE. Upper-cases the text in place. Legality is left to playMove.
Move parseMoveText(char *text, int side);

// The move a text names in the game: parseMoveText's, with castling read as the game writes it. In
// Chess960 that is the king taking its own castling rook (e1h1) or O-O and O-O-O, each of which
// becomes the castling the legal list holds; the king's step to its castling square is then the
// ordinary king move it names. Upper-cases the text in place.
Move parseGameMove(char *text, const Game &g);

// From and to square, plus the promotion letter in upper case (e7e8Q); out holds 6 bytes.
void formatMoveCoord(Move move, char *out);

// The same with the promotion letter in lower case (e7e8q), as UCI interfaces require.
void formatMoveUci(Move move, char *out);

// The same two as the game writes castling: in Chess960 UCI's king taking its own rook (e1h1) and
// xboard's O-O and O-O-O; otherwise as above. out holds 8 bytes.
void formatMoveCoord(Move move, char *out, const CastlingRooks &rooks);
void formatMoveUci(Move move, char *out, const CastlingRooks &rooks);

// Appends the move in standard algebraic notation and one blank, taking the move kind from
// the legal list; appends nothing when the move is not in the list. Call it before the move
// is played, with the game's legal list and work position. No check or mate sign is written.
void appendSan(std::string &out, Move move, const ScoredMove *legalMoves, const Position &workPosition);

// The same for a NUL-terminated buffer of the given capacity; text that does not fit is cut.
void appendSan(char *out, std::size_t capacity, Move move, const ScoredMove *legalMoves, const Position &workPosition);
