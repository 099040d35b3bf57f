// One game between two engine sessions under the runner's clocks, refereed move by move.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "adjudication.h"
#include "arbiter.h"
#include "engine_session.h"
#include "opening_set.h"

struct GameTask {
    int number = 0;       // 1-based, in the order of the schedule
    int round = 0;        // 1-based
    int pair = -1;        // games of one opening with colours swapped share it; -1 unpaired
    int whiteEngine = 0;  // 0 the first engine, 1 the second
    Opening opening;
};

// The reply of an engine that came nearest to the end of its budget.
struct ReplyRecord {
    int64_t slowestMs = 0, slowestBudgetMs = 0;  // the slowest reply and its budget
    double largestShare = 0;                     // the largest reply over budget (time left or st)
    int64_t largestMs = 0, largestBudgetMs = 0;
    void add(int64_t ms, int64_t budgetMs);
    void add(const ReplyRecord &o);
};

struct PlayedMove {
    std::string san;
    std::string comment;  // "{+0.31/12 0.52s}" without the braces; "book" for opening moves
};

struct GameRecord {
    GameTask task;
    GameResult result = GameResult::NONE;
    std::string reason;       // the last comment: "White mates", "Black loses on time"
    std::string termination;  // the PGN tag: "normal", "time forfeit", "adjudication", ...
    std::vector<PlayedMove> moves;
    std::string startFen;
    FaultCounts faults[2];  // by engine, not colour
    ReplyRecord replies[2];
    bool aborted = false;  // the match stopped during the game: it does not count
    std::string date, time;
};

struct GameSettings {
    Timeouts timeouts;
    AdjudicationSpec adjudication;
    bool chess960 = false;
};

// Plays the game; the sessions are the engines' (by engine index) and are started when not running.
GameRecord playGame(const GameTask &task, EngineSession *const sessions[2], const GameSettings &settings,
                    TablebaseJudge *tables, const std::atomic<bool> &stopping);
