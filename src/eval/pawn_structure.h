// The pawn skeleton: doubled, backward, isolated and passed pawns, pawn islands, and the king's part in
// pawn endings; cached by pawn key.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "eval/evaluation_weights.h"
#include "eval/pawn_hash_table.h"
#include "eval/search_board.h"

// Pawn-structure score from White's point of view. Writes each side's leading passer square
// (0 when the side has none). Reads the board and the node's counts, keys, files and stage, and
// the entry of the pawn table when there is one (null: none).
int evaluatePawns(const SearchBoard &b, const NodeState &node, int blackToMove, int &whitePasser, int &blackPasser,
                  const EvaluationWeights &w = BUILTIN_WEIGHTS, const PawnHashTable *table = nullptr);

// The score's parts, worked out afresh without the pawn table; each side's from its own point of
// view, [colour]. The pawn-file table weighs both sides' files at once and belongs to neither.
struct PawnStructureParts {
    int doubled[2];
    int backward[2];
    int passers[2];
    int ending[2];  // the king's support of the leading passer in a pawn ending
    int pawnFiles;  // from White's point of view
    int whitePasser, blackPasser;
    // White's less Black's: the score before the pawn table's 16-bit store.
    int total() const;
};
PawnStructureParts pawnStructureParts(const SearchBoard &b, const NodeState &node, int blackToMove,
                                      const EvaluationWeights &w);

// 0 when the flag is 0 or Black's king stands on a lower rank than White's; otherwise 1 when the kings
// stand on one file an even number of ranks apart, on one rank an even number of files apart, or on
// one diagonal an even number of ranks apart, else 0.
int hasOpposition(int whiteKing, int blackKing, int flag);

// The 16-bit score field of a pawn hash entry: scores beyond its range are clamped to it.
int16_t clampPawnScore(int score);
