// Labelled quiet positions out of played games: positions whose side to move is not in check and
// whose quiescence search returns the static evaluation, a few per game spread over its length,
// each with its game's result.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "board/game.h"
#include "tuning_data.h"

struct EngineTables;
struct SearchContext;

// The engine's own quiescence search on a context of its own, with tables of its own of the least
// size: it clears the transposition table for each position.
class QuietnessProbe {
public:
    QuietnessProbe();
    ~QuietnessProbe();
    // The game's position: its side to move not in check and quiescence finding no capture that
    // changes the score.
    bool isQuiet(Game &g);

private:
    std::unique_ptr<EngineTables> tables;
    std::unique_ptr<SearchContext> context;
};

struct ExtractOptions {
    int perGame = 5;
    int skipPlies = 10;  // the openings' own moves
    uint64_t seed = 1;
};

struct ExtractCounts {
    long games = 0, skippedGames = 0, positions = 0;
};

// Reads every game of the PGN file and adds its chosen positions; games without a decisive or drawn
// result, set up from a FEN, or with a move the rules refuse are skipped.
ExtractCounts extractQuietPositions(std::FILE *pgn, const ExtractOptions &options,
                                    std::vector<TuningPosition> &positions);
