// The one board on which the search plays its moves in place.
#pragma once

#include <cstdint>

#include "board/position.h"

// The piece arrays of a position, with the same meaning and sentinels. Filled from the root before
// every root move; between fills only the search's play and take-back operations change it.
struct SearchBoard {
    int32_t pieceSquare[32];
    int32_t board[64];
    int32_t pieceKind[33];
    int32_t pieceValue[33];
};

extern SearchBoard searchBoard;

void fillSearchBoard(const Position &position);
