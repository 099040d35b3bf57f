// The match as the command line describes it, in the habits of cutechess-cli and fastchess.
#pragma once

#include <string>
#include <vector>

#include "adjudication.h"
#include "engine_spec.h"
#include "match_statistics.h"
#include "opening_set.h"

struct MatchOptions {
    std::vector<EngineSpec> engines;
    int rounds = 1;
    int gamesPerRound = 1;  // 2: each round plays its opening with both colours
    bool repeat = false;    // each opening twice, colours swapped, over consecutive rounds
    int concurrency = 0;    // 0: the cores less one
    OpeningSpec openings;
    SprtSpec sprt;
    Timeouts timeouts;
    AdjudicationSpec adjudication;
    std::string pgnFile, jsonFile, logDir, event = "torvane-match";
    bool quiet = false;
    bool chess960 = false;  // -variant fischerandom

    int totalGames() const { return rounds * gamesPerRound; }
    bool paired() const { return repeat || gamesPerRound == 2; }
};

// Reads the arguments (without the program name); false with the reason.
bool parseMatchOptions(const std::vector<std::string> &args, MatchOptions &options, std::string &error);

// The usage text.
const char *matchUsage();
