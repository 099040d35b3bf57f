// Reading a move in standard algebraic notation against the game's legal moves.
#pragma once

#include <string>

#include "board/game.h"

// The legal move the text names (piece letter, disambiguation, capture sign, promotion, castling,
// with check, mate and annotation signs allowed after it), or 0 when the text names none or more
// than one.
Move matchSanMove(const Game &g, const std::string &text);
