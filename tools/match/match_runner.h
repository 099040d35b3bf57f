// The match: its games handed to worker threads, each with its own two engine sessions, and the
// results gathered, reported and tested as they come in.
#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "engine_session.h"
#include "game_play.h"
#include "match_options.h"
#include "match_report.h"
#include "match_tally.h"

class MatchRunner {
public:
    explicit MatchRunner(const MatchOptions &options);
    ~MatchRunner();
    MatchRunner(const MatchRunner &) = delete;
    MatchRunner &operator=(const MatchRunner &) = delete;

    // Plays the match; the exit status (0 when it could be played, whatever the engines did).
    int run();

private:
    bool nextTask(GameTask &task);
    void worker(int slot);
    void finished(GameRecord record);

    MatchOptions options_;
    GameSettings settings_;
    std::vector<Opening> openings_;
    std::unique_ptr<TablebaseJudge> tables_;
    std::mutex lock_;
    int nextGame_ = 0;
    std::atomic<bool> stopping_{false};
    MatchTally tally_;
    std::vector<GameRecord> records_;
    std::vector<RunnerLoad> loads_;
    std::FILE *pgn_ = nullptr;
    double llr_ = 0;
    SprtVerdict verdict_ = SprtVerdict::CONTINUE;
};
