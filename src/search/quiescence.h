// The captures-only search below the horizon.
#pragma once

#include "board/position.h"

struct SearchContext;

// Entered by a node of Side to move with less than one ply of depth left, after its move was played
// and its checks made; move is the opponent's move into the node. Returns the node's score, or
// ILLEGAL_SCORE when the enemy king can be captured.
template <int Side>
int quiescence(SearchContext &ctx, Move move, int depth, int alpha, int beta, NodeState &node);
