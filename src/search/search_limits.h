// What one search is asked to do (its budgets and depth, and how it goes on from the search before),
// and what it answers.
#pragma once

#include <cstdint>
#include <vector>

#include "board/position.h"
#include "eval/evaluation_weights.h"

#include "search/score.h"
#include "search/time_control.h"

struct SearchLimits {
    // Milliseconds from the start: past the soft budget no new root move or iteration begins
    // unless the score is in doubt; the hard budget ends the search wherever it is.
    int64_t softBudget = UNLIMITED_BUDGET;
    int64_t hardBudget = UNLIMITED_BUDGET;
    // The last iteration searched.
    int depth = NO_DEPTH_LIMIT;
    // Only a stop ends the search ("go infinite", pondering); analysis mode besides.
    bool infinite = false;
    bool analysis = false;
    // The caller may answer from the book before it searches.
    bool bookAllowed = false;
    // The score the aspiration windows of the iterations are centred on (UNSET_SCORE: none yet) and
    // their half width.
    int previousScore = UNSET_SCORE;
    int halfWidth = 200;
    // False when the search goes on from the principal variation of the search before (the
    // expected reply came): the line seeds the table and its move is tried first.
    bool fresh = true;
    // What a draw is worth to the side that searches.
    int drawScore = 0;
    // The weights the evaluation uses; null: the built-in ones.
    const EvaluationWeights *weights = nullptr;
    // The search ends after about this many nodes; 0: no count.
    uint64_t nodes = 0;
    // The budgets are spent on the nodes searched, all threads' together, at this many a second, and
    // the wall clock does not count; 0: the wall clock.
    int64_t nodeRate = 0;
    // The search ends once it proves a mate in this many moves or fewer for the side to move; 0: none.
    int mateMoves = 0;
    // The root moves the search may choose from; empty: all of them.
    std::vector<Move> searchMoves;
    // How many of the best root moves each iteration scores exactly and reports, best first.
    int multiPv = 1;
    // The threads that search: this one and its helpers (when the context has a helper pool).
    int threads = 1;
};

// What a search answers.
struct SearchResult {
    // The move to play: the first of the root moves as the search left them ordered.
    Move best = NO_MOVE;
    // The reply that the best line expects to it; NO_MOVE for none.
    Move ponder = NO_MOVE;
    // The best score from the root side's view; -INFINITE_SCORE when the timer could not be started.
    int score = 0;
    // The last iteration the search finished, or reached.
    int depth = 0;
    // The best move's own score in the root list: the score, unless a stop left a bound there in an
    // iteration it cut short.
    int listedScore = 0;
};
