// Setting up positions from FEN and from position files, the slot rules every set-up
// shares, castling inference, and the position text that keys the opening book.
#pragma once

#include <cstdint>
#include <string>

#include "board/game.h"

// A set-up is built on a copy of the game's position, which replaces the game's only when the text
// was accepted.

// Every slot off the board with kind 0 and value 0, every square empty.
void clearSetupBoard(Position &setup);

// Takes the piece off the square, if any.
void removePiece(Position &setup, int square);

// Places a piece of the side on the square by the slot rules, replacing whatever stands
// there. The kind is KING..KNIGHT or either pawn kind (the side decides which pawn kind is
// stored). Returns the slot, or -1 when the piece finds no slot (a second king, no free
// slot, a pawn on its own last rank); the set-up is then as it was.
int placePiece(Position &setup, int side, int kind, int square);

// Hands the slots out again for the pieces standing on the set-up board: every piece on its
// initial square takes its initial slot, then the others take theirs by the slot rules, each
// colour read from its own first rank on (file a first), so that a position and its colour mirror
// get mirrored slots. False when a piece finds no slot.
bool reassignSlots(Position &setup);

// Castling states from where kings and rooks stand: a right is held exactly when king and
// rook of that wing stand on their initial squares in their initial slots.
void inferCastling(const int32_t pieceSquare[32], CastlingState castleKingside[2], CastlingState castleQueenside[2]);

// What a FEN whose side not to move stands in check does: set up as an illegal position (resultState
// 1), or refused with the game left as it was.
enum class IllegalPosition { SetUp, Refuse };

// 0 set up, ILLEGAL_MOVE the side not to move is in check (set up or refused as asked), -2 refused (game
// unchanged): a board field that is not eight ranks of eight squares, a missing or unknown side to
// move, a missing king or a piece that finds no slot.
int readFen(Game &g, const char *text, IllegalPosition illegal = IllegalPosition::SetUp);

// -1 the file cannot be opened, -2 its content is refused (game unchanged), 0 otherwise.
int readPositionFile(Game &g, const char *fileName);

// A FEN's castling field in one of its notations: the standard KQkq, Chess960's X-FEN (KQkq for the
// outermost rooks, the rook's file otherwise) or Shredder-FEN (always the files, as HAha).
enum class CastlingField { Standard, XFen, Shredder };
std::string castlingField(const Game &g, CastlingField notation);

inline constexpr int POSITION_TEXT_SIZE = 90;

// Board (every rank followed by "/"), side, castling rights and en-passant square;
// out must hold POSITION_TEXT_SIZE bytes.
void writePositionText(const Game &g, char *out);
