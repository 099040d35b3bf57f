// The front end's state: the game and what the protocol commands, the engine thread and the start-up
// keep about it. main owns the one Engine and hands it to each of them.
#pragma once

#include <atomic>

#include "board/game.h"
#include "frontend/clock_settings.h"
#include "frontend/configuration.h"
#include "frontend/engine_thread.h"
#include "frontend/game_log.h"

struct Engine {
    explicit Engine(Game &played) : game(played) {}
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // The game being played. Its storage is the board's game record, which the opening book reads.
    Game &game;
    Configuration config;
    ClockSettings clock;
    GameLog log;
    EngineThread thread;
    // Set by "uci": from then on the dialogue, the thinking output and the replies are UCI's.
    std::atomic<bool> uciMode{false};
    // xboard's "analyze" until "exit": searches without end, and no move is played.
    std::atomic<bool> analyzeMode{false};
    // xboard's "hard": the engine thread goes on to ponder after its reply.
    std::atomic<bool> ponderEnabled{false};
    // xboard's "force": the engine plays neither side until a go.
    bool forceMode = false;
    // From "ucinewgame" to the next go, whose clock is then the game's base time.
    bool uciNewGame = false;
    // From a refused position line to the next accepted one: there is no position to search.
    bool uciPositionRefused = false;
    // UCI's MultiPV: the best root moves each iteration scores and shows.
    int multiPv = 1;
};
