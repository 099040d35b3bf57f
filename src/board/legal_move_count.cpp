/*
 * Converts the position to square sets and counts the legal moves there.
 */
#include "board/legal_move_count.h"

#include "board/set_board.h"

int countLegalMovesBySets(const Position &position, int side, Move incoming) {
    return countLegalOnSets(setBoardOf(position, side, incoming));
}
