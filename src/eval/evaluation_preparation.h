// Evaluation figures and piece-square tables prepared at each search root.
#pragma once

#include <cstdint>

#include "board/position.h"

// [colour][kind][square], good for its own side; the placement sum subtracts Black's.
extern int32_t PieceSquareTable[2][7][64];
extern int32_t rootKingSquare[2];
extern int32_t rootPieceCount[2];
// A draw's worth to White in this search: the draw value is meant for the side that searches.
extern int32_t whiteDrawScore;
inline void setRootDrawScore(int rootSide, int drawScore) {
    whiteDrawScore = rootSide == WHITE ? drawScore : -drawScore;
}

extern const int32_t rankBonus[8];
// White pawns by square; Black's row is the rank-mirror.
extern const int32_t pawnPlacement[64];

// Recomputes the root's kinds, values, counts, material, pawn files, stage and placement sum and
// rebuilds the tables for this root; returns the stage.
int prepareEvaluation(Position &root);
