// Reading games from PGN text: tags, the main line's moves and the result.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct PgnGame {
    int number = 0;      // 1 for the first game of the file
    long firstLine = 0;  // line of the file where the game starts
    std::string white, black, resultTag;
    bool hasFen = false;
    std::vector<std::string> moves;  // main line only: comments, variations and NAGs left out
    std::string result;              // the termination marker, else the Result tag; "" when none
};

struct PgnReader {
    std::FILE *file = nullptr;
    long line = 0;
    int gamesStarted = 0;
    int pending = -1;  // a character read ahead
};

// Reads the next game; false at the end of the input.
bool readPgnGame(PgnReader &reader, PgnGame &game);
