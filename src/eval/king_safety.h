// The kings before the endgame: castling, the queens' distance to both kings, and the shelter, pawn
// storm and open files in front of a king while the attacker keeps enough pieces. Scores from White's
// point of view, for stages 0..2.
#pragma once

#include <cstddef>

#include "eval/pattern_row.h"
#include "search/node_state.h"

inline constexpr int ATTACK_MATERIAL_THRESHOLD = 5200;  // the attacker needs more than this

// Shelter and storm rows by the wing the defending king calls home.
extern const PatternRow BlackKingsideShelterRows[];
extern const size_t BlackKingsideShelterRowCount;
extern const PatternRow BlackQueensideShelterRows[];
extern const size_t BlackQueensideShelterRowCount;
extern const PatternRow WhiteKingsideShelterRows[];
extern const size_t WhiteKingsideShelterRowCount;
extern const PatternRow WhiteQueensideShelterRows[];
extern const size_t WhiteQueensideShelterRowCount;

// The attacker's queen (slot 1 or 17) and starting rooks standing on the square's file, at most 2;
// 0 when the defender has a pawn on that file.
int heavyPiecesOnFile(int attacker, int square, const NodeState &node);

int castlingState(const NodeState &node);
int queensAgainstKings(const NodeState &node);
int kingShelterAndAttack(const NodeState &node);
