// The thread that thinks for one reply, prints it, plays it, may resign, and ponders.
#pragma once

#include <cstdint>

#include "board/game.h"
#include "frontend/engine.h"
#include "platform/lock.h"

// Held by the engine thread while it plays its move on the game, and by readers of the game
// that do not stop the thread (the board print).
extern Lock gameLock;

// What a go asks of the thread beyond the game's budgets.
struct ReplyRequest {
    // xboard with more than thirty seconds on the clock: a book reply waits a moment.
    bool bookPause = false;
    // UCI "go infinite": the best move waits for "stop", even when the search ends before.
    bool infinite = false;
    // UCI "go ponder": the search runs without a clock, and its move waits, until "ponderhit"
    // starts the held budgets (from the go line's clock fields) or "stop" asks for the move.
    bool ponder = false;
    int64_t heldTarget = 0;
    int64_t heldLimit = 0;
};

// Marks the engine busy and starts the thread; false when no thread could be started.
bool startEngineThread(Engine &engine, const ReplyRequest &request = {});

// What becomes of the move of a search that a stop ends: "?", "quit" and UCI "stop" want it;
// the commands that take the move out of the engine's hands ("force", "new", "undo" ...) drop it,
// so that it is neither printed nor played.
enum class StoppedMove { Keep, Drop };
// Ends a running engine thread: raises the stop signals and waits until it has finished.
void stopAndWait(StoppedMove stoppedMove = StoppedMove::Keep);

// True when the running (or last) thread has given its reply: all that is left of it is pondering
// or its end, which a new search may cut short.
bool engineReplyGiven();

// UCI "ponderhit": the running ponder search becomes the timed search its go line asked for.
void ponderHit();

// The search for the game's side to move: the move in the low 16 bits, its score in the high
// 16 bits; -1 when the game is over. fromBook, when given, tells whether the move came from the
// book.
int32_t think(Game &g, bool *fromBook = nullptr);
// Takes the expected reply and the prepared answer from the principal variation.
void preparePonder(Game &g, int depth);
// Searches the position after the expected reply until stopped; returns the answer found.
int ponder(Game &g);
