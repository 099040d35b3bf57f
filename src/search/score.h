// The search's score scale: a quarter of a centipawn a unit, forced mates and tablebase results
// at the top of the 16-bit range, and the few values out of it that mark "no score".
#pragma once

#include <cstdlib>

// Mated in the node itself scores -MATE_SCORE + ply; giving mate one ply from the root scores
// MATE_IN_ONE_PLY.
inline constexpr int MATE_SCORE = 32700;
inline constexpr int MATE_IN_ONE_PLY = MATE_SCORE - 1;
inline constexpr int MATE_RANGE = 32000;  // beyond this a score is a forced mate or a tablebase result
inline constexpr int LARGEST_PLAIN_SCORE = MATE_RANGE - 1;
inline constexpr int MATE_CLAMP = 32200;  // a mate bound from the table, cut back to a bare bound
// Tablebase wins and losses score just past the search's mates: a probe's r > 0 at ply p scores
// 2r - p - TABLEBASE_MATE_BASE, an r < 0 scores 2r + p + TABLEBASE_MATE_BASE - 1.
inline constexpr int TABLEBASE_MATE_BASE = 32833;

inline constexpr int INFINITE_SCORE = 32767;
inline constexpr int UNSET_SCORE = -INFINITE_SCORE;  // no score yet
inline constexpr int NO_SCORE = 32761;               // nothing scored yet, for the displays
inline constexpr int ILLEGAL_SCORE = 32760;          // the incoming move was illegal

inline bool isMateScore(int s) {
    const int a = std::abs(s);
    return a > MATE_RANGE && a <= MATE_SCORE;
}

// Moves to the mate, negative when the side to move is mated (the UCI and xboard count).
inline constexpr int mateInMoves(int s) {
    return s > 0 ? (MATE_IN_ONE_PLY - s) / 2 + 1 : -1 - (s + MATE_IN_ONE_PLY) / 2;
}
