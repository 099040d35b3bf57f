// The UCI side of the command loop: the handshake, positions, the clock fields of "go" and new
// games (the options are in uci_options.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/engine.h"

// What a go line asks beyond the clocks.
struct UciSearchLimits {
    bool infinite = false;
    bool hasMoveTime = false;
    int64_t moveTimeMs = 0;
    bool hasDepth = false;
    int32_t depth = 0;
    bool clockField = false;
    bool ponder = false;
    // "NODES", "MATE" and "SEARCHMOVES" (the legal moves named); 0 and empty when not given.
    uint64_t nodes = 0;
    int32_t mateMoves = 0;
    std::vector<Move> searchMoves;
};

void uciCommand(Engine &engine);
// A line beginning with "position" (keeps its case); the game is stopped and set up anew. A FEN or
// a move that is refused refuses the whole line: "info string" names it and the game holds no
// position until the next line is accepted (a go then answers "bestmove 0000").
void positionCommand(Engine &engine, const std::string &line);
void uciNewGameCommand(Engine &engine);
void ponderHitCommand(Engine &engine);

// Reads the clocks, increment and moves to go of an upper-case go line into the Engine's clock
// settings.
UciSearchLimits readUciClock(Engine &engine, const std::string &line);
// Puts "INFINITE", "MOVETIME", "DEPTH", "NODES", "MATE" and "SEARCHMOVES" over the limits that the time allocation set.
void applyUciSearchLimits(GoLimits &goLimits, const UciSearchLimits &limits);
