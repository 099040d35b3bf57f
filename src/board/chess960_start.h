// The 960 start positions of Fischer random chess, by their standard numbers 0 to 959.
#pragma once

#include <array>
#include <string>

inline constexpr int CHESS960_POSITIONS = 960;
// The number of the usual start position among them.
inline constexpr int STANDARD_START_NUMBER = 518;

// The kinds (KING ... KNIGHT) of a side's pieces on the files a to h of its first rank, for a number
// from 0 to 959: the bishops on light and dark squares by its two lowest base-4 digits, then the
// queen on one of the six free squares, the knights on two of the five left, king between the rooks.
std::array<int, 8> chess960BackRank(int number);

// The start position as a FEN whose castling field is "KQkq", which names each side's outer rooks.
std::string chess960StartFen(int number);
