// The running totals of a match from the first engine's side: games, pairs, faults and replies.
#pragma once

#include <array>
#include <map>
#include <string>

#include "game_play.h"
#include "match_statistics.h"

struct MatchTally {
    int games = 0, wins = 0, draws = 0, losses = 0;
    std::array<int, 5> pairs = {0, 0, 0, 0, 0};  // pairs scoring 0, 0.5, 1, 1.5, 2 points
    FaultCounts faults[2];
    ReplyRecord replies[2];
    std::map<int, double> openPairs;  // a pair's first finished game's score, until its second

    void add(const GameRecord &record);
    EloEstimate elo() const { return trinomialElo(wins, draws, losses); }
    EloEstimate pentanomial() const { return pentanomialElo(pairs); }
    int pairCount() const { return pairs[0] + pairs[1] + pairs[2] + pairs[3] + pairs[4]; }
};

// The first engine's score of a game: 1, 0.5 or 0.
double firstEngineScore(const GameRecord &record);
