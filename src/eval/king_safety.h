// The kings before the endgame: castling, the queens' distance to both kings, and the shelter, pawn
// storm and open files in front of a king while the attacker keeps enough pieces. Scores from White's
// point of view, for stages 0..2.
#pragma once

#include "board/position.h"
#include "eval/evaluation_weights.h"
#include "eval/search_board.h"

// The built-in weights' threshold: the attacker needs more piece material than this.
inline constexpr int ATTACK_MATERIAL_THRESHOLD = BUILTIN_WEIGHTS.attackMaterial;

// The attacker's queen (slot 1 or 17) and starting rooks standing on the square's file, at most 2;
// 0 when the defender has a pawn on that file.
int heavyPiecesOnFile(const SearchBoard &b, int attacker, int square, const NodeState &node);

int castlingState(const NodeState &node, const EvaluationWeights &w = BUILTIN_WEIGHTS);
int queensAgainstKings(const SearchBoard &b, const NodeState &node, const EvaluationWeights &w = BUILTIN_WEIGHTS);
int kingShelterAndAttack(const SearchBoard &b, const NodeState &node, const EvaluationWeights &w = BUILTIN_WEIGHTS);

// The same terms one side at a time, each from that side's point of view; the terms above are
// White's less Black's. The attack is the side's on the enemy king.
int castlingStateOf(const NodeState &node, int side, const EvaluationWeights &w);
int queenNearKings(const SearchBoard &b, int side, const EvaluationWeights &w);
int kingAttack(const SearchBoard &b, int attacker, const NodeState &node, const EvaluationWeights &w);
