// Leaf counts of the rules generator: the reference every other move generator is checked against.
#pragma once

#include <cstdint>

#include "board/game.h"

// Plays the mover's move on the position and lists the replies (the twin named after the opponent).
int playAndList(int mover, ScoredMove *list, Move move, Position &position);

// Leaves `depth` plies below a node whose marked list is given; side is the side to move there.
uint64_t countLeaves(const ScoredMove *list, const Position &position, int side, int depth);

// The same, with the last ply counted on square sets instead of listed and tried: for the perft
// tool, which needs only the totals.
uint64_t countLeavesBulk(const ScoredMove *list, const Position &position, int side, int depth);

// The same from the game's position.
uint64_t countLeaves(const Game &g, int depth);
