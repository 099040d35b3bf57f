// The rules generator: plays a move on a position, refuses it when it leaves the mover's king attacked,
// lists every move of the side to move next (each marked legal or illegal) and reports mate, stalemate
// and insufficient material.
#pragma once

#include "board/position.h"

// Status words of makeAndGenerate, above ILLEGAL_MOVE (position.h) and the move.
inline constexpr int MATED = 0x10000;
inline constexpr int STALEMATE = 0x20000;
inline constexpr int INSUFFICIENT_MATERIAL = 0x40000;

// makeAndGenerateWhite plays a Black move (NO_MOVE for none) and then lists White's moves; the Black twin
// mirrors it. With a list: the position becomes the one after the move and the status is returned
// (ILLEGAL_MOVE with nothing changed when the move is refused). Without a list: only the move's
// legality is tested and the move, or the move or'ed with ILLEGAL_MOVE, comes back. With move 0 the
// test is whether the side not to move stands in check.
int makeAndGenerateWhite(ScoredMove *list, Move move, Position &position);
int makeAndGenerateBlack(ScoredMove *list, Move move, Position &position);

// Plays the mover's move on the position without listing the replies; false when it leaves the
// mover's king attacked (the position is then not to be used).
bool playRulesMove(int mover, Move move, Position &position);

// 1 when a piece of bySide attacks the square (through the position's current kinds), else 0.
int squareAttacked(const Position &position, int square, int bySide);

// 1 when neither side has mating material: bare kings, a single minor piece, or one bishop each on
// squares of the same colour.
int insufficientMaterial(const Position &position);
