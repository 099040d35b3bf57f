// The pawn skeleton: doubled, backward, isolated and passed pawns, pawn islands, and the king's part in
// pawn endings; cached by pawn key.
#pragma once

#include <cstdint>

#include "eval/node_state.h"
#include "eval/search_board.h"

// Per-rank weights of a passed pawn by its advance (rank index for White, 7 - rank index for Black).
extern const int PasserValue[8];      // files b..g
extern const int EdgePasserValue[8];  // files a and h
extern const int ConnectedPasserBonus[8];

inline constexpr int BACKWARD_PAWN_WEIGHT = 15;
inline constexpr int PAWN_FILE_TABLE_WEIGHT = 20;
inline constexpr int WON_PAWN_ENDING = 335;
// The value of a passer the defending king cannot catch: 40 x (advance + 93).
inline constexpr int unstoppablePasser(int advance) { return 40 * (advance + 93); }

// Pawn-structure score from White's point of view. Writes each side's leading passer square
// (0 when the side has none). Reads the board and the node's counts, keys, files and stage.
int evaluatePawns(const SearchBoard &b, const NodeState &node, int blackToMove, int &whitePasser, int &blackPasser);

// 0 when the flag is 0 or Black's king stands on a lower rank than White's; otherwise 1 when the kings
// stand on one file an even number of ranks apart, on one rank an even number of files apart, or on
// one diagonal an even number of ranks apart, else 0.
int hasOpposition(int whiteKing, int blackKing, int flag);

// The 16-bit score field of a pawn hash entry: scores beyond its range are clamped to it.
int16_t clampPawnScore(int score);
