// The number of legal moves of the side to move, counted with square sets instead of being listed and
// tried one by one (a promotion counts as its four moves): the set board's count, from a position record.
#pragma once

#include "board/position.h"

// incoming is the opponent's move into the position (0 for none): only right after a double step
// is an en-passant capture possible. The count equals the rules generator's legal list.
int countLegalMovesBySets(const Position &position, int side, Move incoming);
