// What a side is given for its moves: a clock (base, increment, moves per control), a fixed time
// per move, a depth or a node count, and the clock the runner keeps for it during a game.
#pragma once

#include <cstdint>
#include <string>

struct TimeControl {
    int64_t baseMs = 0;       // the clock's start; 0: no clock
    int64_t incrementMs = 0;  // added after each move
    int movesPerControl = 0;  // 0: sudden death; else the base is added again after these moves
    int64_t moveTimeMs = 0;   // a fixed time per move (st=)
    int depth = 0;            // depth=N
    int64_t nodes = 0;        // nodes=N

    bool hasClock() const { return baseMs > 0; }
    bool limited() const { return hasClock() || moveTimeMs > 0 || depth > 0 || nodes > 0; }
    // As the PGN's TimeControl tag writes it: "40/20", "10+0.1", "1/3" for st, "-" without a clock.
    std::string pgnText() const;
};

// "T+I", "M/T", "M/T+I" with seconds that may be fractions or minutes:seconds ("1:30+1"); "inf" for
// no clock. False for text that is none of these.
bool parseClockText(const std::string &text, TimeControl &tc);
// A duration in seconds ("0.5", "1:30") as milliseconds; -1 when it is not one.
int64_t parseSeconds(const std::string &text);

// A side's clock during a game.
class GameClock {
public:
    explicit GameClock(const TimeControl &tc);
    // Milliseconds left (may be negative after an overstep) and moves left in the control (0: none).
    int64_t remainingMs() const { return remainingMs_; }
    int movesToGo() const;
    // The longest the side may think before it has lost on time, without the margin; -1 when the
    // limit is not a time.
    int64_t budgetMs() const;
    // Charges a move that took elapsedMs; false when it overstepped the budget by more than marginMs.
    bool charge(int64_t elapsedMs, int64_t marginMs);

private:
    TimeControl tc_;
    int64_t remainingMs_;
    int movesPlayed_ = 0;
};
