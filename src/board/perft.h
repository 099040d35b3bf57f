// Leaf counts of the rules generator: the reference every other move generator is checked against.
#pragma once

#include <cstdint>

#include "board/game.h"
#include "board/set_board.h"

// Plays the mover's move on the position and lists the replies (the twin named after the opponent).
int playAndList(int mover, ScoredMove *list, Move move, Position &position);

// Leaves `depth` plies below a node whose marked list is given; side is the side to move there.
uint64_t countLeaves(const ScoredMove *list, const Position &position, int side, int depth);

// The same, with the last plies (up to SET_BOARD_PLIES) played on square sets and the last one
// counted instead of listed and tried: for the perft tool, which needs only the totals.
inline constexpr int SET_BOARD_PLIES = 3;
uint64_t countLeavesBulk(const ScoredMove *list, const Position &position, int side, int depth);

// The same from the game's position.
uint64_t countLeaves(const Game &g, int depth);

// Leaves depth plies below a position held as square sets (depth 1: its legal moves counted).
uint64_t perftOnSets(const SetBoard &board, int depth);
