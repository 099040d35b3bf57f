// Moves written in coordinates ("e2e4", "e7e8q", castling as the king's move), read and played
// through the notation code as the protocols read them.
#pragma once

#include <functional>
#include <string>

#include "board/game.h"

// The move the text names for the side.
Move moveOf(const char *text, int side = WHITE);

// A move's coordinates in lower case, "e7e8q".
std::string moveText(Move move);

// Plays the moves in turn on the game, calling afterEach after each one; false at the first that is
// refused (or that lacks its promotion piece), with the moves before it played.
bool playMoves(Game &g, const std::string &moves, const std::function<void()> &afterEach = {});
