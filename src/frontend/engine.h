// The front end's state: the game and what the protocol commands, the engine thread and the start-up
// keep about it, the book and the free-text output. main owns the one Engine and hands it to each
// of them.
#pragma once

#include <atomic>

#include "board/game.h"
#include "book/opening_book.h"
#include "eval/evaluation_weights.h"
#include "frontend/clock_settings.h"
#include "frontend/configuration.h"
#include "frontend/engine_tables.h"
#include "frontend/engine_thread.h"
#include "frontend/game_log.h"
#include "platform/free_text.h"

struct Engine {
    explicit Engine(Game &played) : game(played) { attachTables(tables, *thread.context); }
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // The game being played: a record its creator (main, a test) owns and outlives the Engine with.
    Game &game;
    Configuration config;
    // What the searches evaluate with: the built-in weights or those of config.weightsFile. Changed
    // only while no search runs.
    EvaluationWeights weights = BUILTIN_WEIGHTS;
    ClockSettings clock;
    GameLog log;
    // Notices and errors, held from the start-up until the first command tells the protocol.
    FreeText freeText;
    OpeningBook book;
    // The tables the engine thread's searches share; they outlive the thread.
    EngineTables tables;
    EngineThread thread;
    // Set by "uci": from then on the dialogue, the thinking output and the replies are UCI's.
    std::atomic<bool> uciMode{false};
    // The search prints its thinking; "post", "nopost" and "uci" switch it while a search runs.
    std::atomic<bool> postThinking{false};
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
    // The command being carried out as it came, before its case step: error lines echo it so.
    std::string receivedLine;
};
