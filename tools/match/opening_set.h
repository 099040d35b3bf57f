// Openings: positions from EPD or FEN lines, or the first plies of the games of a PGN file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Opening {
    std::string fen;                 // where the game starts
    std::vector<std::string> moves;  // then played on the board (coordinates) before the engines play
};

struct OpeningSpec {
    std::string file;     // empty: the start position only
    std::string format;   // "epd" or "pgn"; empty: by the file name's ending
    bool random = false;  // order=random
    uint64_t seed = 0;    // for the random order
    int plies = 0;        // a PGN game's first plies; 0: all of its main line
    int start = 1;        // the first opening used (1-based)
    // Without a file: the 960 Chess960 start positions in an order drawn by the seed, so that a match
    // of any length spreads over them.
    bool chess960Starts = false;
    bool chess960 = false;  // the file's positions and moves read as Chess960's
};

// Reads the openings in the order they are to be used; false with the reason when the file cannot
// be read or holds none. A line or game that is not a legal position or line is skipped and counted.
bool loadOpenings(const OpeningSpec &spec, std::vector<Opening> &openings, int &skipped, std::string &error);
