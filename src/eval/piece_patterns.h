// Fixed board patterns: development in the opening, knight outposts, and pieces trapped or buried on
// known squares. Each group returns its part of the pattern score, from White's point of view.
#pragma once

#include "board/position.h"
#include "eval/evaluation_weights.h"
#include "eval/search_board.h"

// Blocked centre bishops, rooks shut in by their own king and minor pieces, fianchettoes, bishops in
// front of unmoved centre pawns, knights on supported central squares (stages 0..2).
int developmentPatterns(const SearchBoard &b, const NodeState &node, const EvaluationWeights &w = BUILTIN_WEIGHTS);
// Bishops and knights trapped behind pawns or walled in, rooks hemmed in by a knight, knights in a
// corner (stages 0..3).
int trappedPieces(const SearchBoard &b, const NodeState &node, const EvaluationWeights &w = BUILTIN_WEIGHTS);
// A rook on the second or seventh rank shut in by a pawn and a bishop (stages 2..3).
int trappedRooks(const SearchBoard &b, const NodeState &node, const EvaluationWeights &w = BUILTIN_WEIGHTS);

// A group's rows split by the side each speaks of, each side's from its own point of view: the
// group's score is white - black.
enum class PatternGroup { Development, TrappedPieces, TrappedRooks };
struct PatternSides {
    int white;
    int black;
};
PatternSides patternSides(const SearchBoard &b, PatternGroup group, const EvaluationWeights &w);
