// Ending games early: a resignation both engines' scores agree on, a draw they agree on, a ply
// limit, and the tablebases' verdict when tables are given.
#pragma once

#include <mutex>
#include <string>

#include "arbiter.h"

struct AdjudicationSpec {
    int resignCount = 0, resignScore = 0;              // -resign movecount=C score=S
    int drawNumber = 0, drawCount = 0, drawScore = 0;  // -draw movenumber=N movecount=C score=S
    int maxMoves = 0;                                  // -maxmoves N: a draw after N moves each
    std::string tablebasePath;                         // -tb PATH
    int tablebasePieces = 5;                           // -tbpieces N
};

// The tables are shared by every game; their library is not made for threads, so probes take turns.
class TablebaseJudge {
public:
    // Sets up the tables of the path; the largest piece count they cover (0 without any).
    int open(const std::string &path);
    ~TablebaseJudge();
    // The result the tables give for the position, or NONE when they do not cover it.
    GameResult probe(const Arbiter &board, int maxPieces);

private:
    std::mutex lock_;
    int pieces_ = 0;
};

// The state of one game's adjudication.
class Adjudicator {
public:
    Adjudicator(const AdjudicationSpec &spec, TablebaseJudge *tables) : spec_(spec), tables_(tables) {}
    // After a move of the side with its score (its own view, adjudication scale; hasScore false when it
    // gave none): a result with its reason, or NONE.
    GameResult afterMove(const Arbiter &board, int mover, bool hasScore, int score, std::string &reason);

private:
    AdjudicationSpec spec_;
    TablebaseJudge *tables_;
    int losing_[2] = {0, 0}, winning_[2] = {0, 0}, drawish_[2] = {0, 0};
};
