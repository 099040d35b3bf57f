// Counting moves per position and writing them out as book records.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "board/position.h"

struct MoveTally {
    uint64_t games = 0;
    uint64_t halfPoints = 0;
};

struct PositionTally {
    uint64_t games = 0;  // over all moves played here
    std::map<Move, MoveTally> moves;
};

using BookTallies = std::unordered_map<std::string, PositionTally>;

void tallyMove(BookTallies &tallies, const std::string &key, Move move, uint64_t games, uint64_t halfPoints);

// Writes one record per position that has a move with at least minGames games, holding its five
// most played such moves (ties: the higher score first). Positions come most played first, so the
// engine's scan from the start finds the common ones soonest. Returns the records written, or -1
// when the file cannot be written.
long writeBook(const char *path, const BookTallies &tallies, uint64_t minGames);
