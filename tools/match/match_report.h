// What a match writes: the progress line of each game, the summary, the PGN and the JSON.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "game_play.h"
#include "match_options.h"
#include "match_tally.h"

struct RunnerUse {
    double cpuSeconds = 0, wallSeconds = 0;
    int64_t maxWakeDelayMs = 0;
    int concurrency = 1;
};

std::string progressLine(const MatchOptions &options, const GameRecord &record, const MatchTally &tally, double llr);
std::string summaryText(const MatchOptions &options, const MatchTally &tally, double llr, SprtVerdict verdict,
                        const RunnerUse &use);
void writePgnGame(std::FILE *file, const MatchOptions &options, const GameRecord &record);
std::string jsonSummary(const MatchOptions &options, const MatchTally &tally, double llr, SprtVerdict verdict,
                        const RunnerUse &use, const std::vector<GameRecord> &records);
