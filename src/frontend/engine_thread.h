// The thread that thinks for one reply, prints it, plays it, may resign, and ponders.
#pragma once

#include <cstdint>

#include "board/game.h"
#include "platform/lock.h"

// Held by the engine thread while it plays its move on the game, and by readers of the game
// that do not stop the thread (the board print).
extern Lock gameLock;

// Marks the engine busy and starts the thread; false when no thread could be started.
bool startEngineThread();
// Ends a running engine thread: raises the stop signals and waits until it has finished.
void stopAndWait();

// The search for the game's side to move: the move in the low 16 bits, its score in the high
// 16 bits; -1 when the game is over.
int32_t think(Game &g);
// Takes the expected reply and the prepared answer from the principal variation.
void preparePonder(Game &g, int depth);
// Searches the position after the expected reply until stopped; returns the answer found.
int ponder(Game &g);
