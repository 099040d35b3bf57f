// Fixed board patterns: development in the opening, knight outposts, and pieces trapped or buried on
// known squares. Each group returns its part of the pattern score, from White's point of view.
#pragma once

#include <cstddef>

#include "eval/pattern_row.h"
#include "search/node_state.h"

// The rows, kept as data so that each can be read against the chess it describes.
extern const PatternRow DevelopmentRows[];
extern const size_t DevelopmentRowCount;
extern const PatternRow TrappedPieceRows[];
extern const size_t TrappedPieceRowCount;
extern const PatternRow TrappedRookRows[];
extern const size_t TrappedRookRowCount;

// Blocked centre bishops, rooks shut in by their own king and minor pieces, fianchettoes, bishops in
// front of unmoved centre pawns, knights on supported central squares (stages 0..2).
int developmentPatterns(const NodeState &node);
// Bishops and knights trapped behind pawns or walled in, rooks hemmed in by a knight, knights in a
// corner (stages 0..3).
int trappedPieces(const NodeState &node);
// A rook on the second or seventh rank shut in by a pawn and a bishop (stages 2..3).
int trappedRooks(const NodeState &node);
