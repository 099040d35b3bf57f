// Where a search tells what it found while it runs: the front end turns it into the protocol's text.
#pragma once

#include <cstdint>

#include "board/position.h"

// What a line's score is: the value of its line, or only a bound on it.
enum class ScoreBound { EXACT, LOWER, UPPER };

// One line of thought: the score from the root side's view, and the line ended by NO_MOVE; besides the
// deepest ply reached, the line's rank among the best root moves (1: the best), the table's
// fullness in per mille and the tablebase probes that found their position.
struct SearchLine {
    int score;
    uint32_t elapsedMs;
    int depth;
    uint64_t nodes;
    const Move *moves;
    ScoreBound bound;
    int selDepth = 0;
    int multiPv = 1;
    int hashFull = 0;
    uint64_t tbHits = 0;
};

// The running search's figures without a line.
struct SearchProgress {
    uint32_t elapsedMs;
    int depth;
    int selDepth;
    uint64_t nodes;
    int hashFull;
    uint64_t tbHits;
};

// Every report is made on the searching thread; the default reporter says nothing.
class SearchReporter {
public:
    virtual ~SearchReporter() = default;
    // An iteration to the given depth begins.
    virtual void iterationStarted(int) {}
    // A root move's search begins, with the moves left after it and the root moves in all.
    virtual void rootMoveStarted(Move, int, int) {}
    // The same, with the move's number among those the iteration searched, 1 for the first.
    virtual void currentMove(Move, int, const SearchProgress &) {}
    // The figures of the running search: about once a second while it runs, and once at its end.
    virtual void progress(const SearchProgress &) {}
    // The best line: a new best move confirmed with its score, the first move's result of an
    // iteration (a bound when its re-search was cut short), or the best shown again.
    virtual void bestLine(const SearchLine &) {}
    // The move came from the book, unsearched: its line is the move alone, of depth 0.
    virtual void bookLine(const SearchLine &line) { bestLine(line); }
    // A later root move's null-window bound before its re-search; its line is the move alone.
    // True when the bound now stands as the last line shown: the search then shows the best line
    // again once the move turns out not to be the best.
    virtual bool rootMoveBound(const SearchLine &) { return false; }
    // The search has ended: its best move and score.
    virtual void searchFinished(Move, int) {}
};
