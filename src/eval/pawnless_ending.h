// Endings without pawns and with at most four pieces besides the kings: material that cannot win is
// a draw; otherwise the stronger side is paid for driving the lone king to the edge or the right
// corner and for bringing its own king closer. From White's point of view, not rounded.
#pragma once

#include "board/position.h"
#include "eval/evaluation_weights.h"
#include "eval/search_board.h"

// Distance of a square from the nearest edge: 0 on the edge, 3 on the four centre squares.
int edgeDistance(int square);

// whiteDrawScore is what a drawn ending is worth to White in this search.
int evaluatePawnlessEnding(const SearchBoard &b, int whiteDrawScore, const NodeState &node,
                           const EvaluationWeights &w = BUILTIN_WEIGHTS);
