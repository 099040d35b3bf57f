// The kings before the endgame: castling, the queens' distance to both kings, and the shelter, pawn
// storm and open files in front of a king while the attacker keeps enough pieces. Scores from White's
// point of view, for stages 0..2.
#pragma once

#include "eval/node_state.h"
#include "eval/search_board.h"

inline constexpr int ATTACK_MATERIAL_THRESHOLD = 5200;  // the attacker needs more than this

// The attacker's queen (slot 1 or 17) and starting rooks standing on the square's file, at most 2;
// 0 when the defender has a pawn on that file.
int heavyPiecesOnFile(const SearchBoard &b, int attacker, int square, const NodeState &node);

int castlingState(const NodeState &node);
int queensAgainstKings(const SearchBoard &b, const NodeState &node);
int kingShelterAndAttack(const SearchBoard &b, const NodeState &node);
