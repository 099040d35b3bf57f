// Evaluation figures and piece-square tables prepared at each search root.
#pragma once

#include <cstdint>

#include "board/position.h"

// The figures of one search's root that the evaluation and the search's placement sums read.
struct EvaluationTables {
    // [colour][kind][square], good for its own side; the placement sum subtracts Black's.
    int32_t pieceSquareTable[2][7][64];
    int32_t rootKingSquare[2];
    int32_t rootPieceCount[2];
    // A draw's worth to White in this search: the draw value is meant for the side that searches.
    int32_t whiteDrawScore = 0;

    void setRootDrawScore(int rootSide, int drawScore) { whiteDrawScore = rootSide == WHITE ? drawScore : -drawScore; }
};

struct EvaluationState;

// Recomputes the root's kinds, values, counts, material, pawn files, stage and placement sum and
// rebuilds the state's tables for this root, renewing its cache; returns the stage.
int prepareEvaluation(EvaluationState &state, Position &root);
