// Mobility of the queens, rooks, bishops and knights, the enemy pieces they hit, and the weight with
// which they bear on the squares around the enemy king (stages 0..2).
#pragma once

#include <cstdint>

#include "eval/search_board.h"

// Attack weight of one king-zone square seen by a piece, by kind (king, queen, rook, bishop, knight).
extern const int ZoneWeight[5];
inline constexpr int PAWN_FRONT_WEIGHT = 5;
// The zone weight counts only when this many attackers (the queen counting two) reach the zone.
inline constexpr int ZONE_ATTACKERS_NEEDED = 3;

// The zone of the king on the square: the squares next to it or to the square in front of it (seen
// from the enemy side; the king's own square on its last rank), with both centres included.
uint64_t kingZone(int kingSquare, int side);

// A multiple of 10 from White's point of view.
int evaluateMobility(const SearchBoard &b);
