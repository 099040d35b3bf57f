// Iterative deepening over the root moves: the engine's choice of move.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/position.h"
#include "search/search_context.h"
#include "search/search_limits.h"
#include "search/search_reporter.h"

// Iterative deepening on the context from the root position (side to move and record) over its
// legal moves; the search works on copies of both, and answers the best move, its expected reply,
// the score and the depth.
SearchResult searchBestMove(SearchContext &ctx, const SearchLimits &limits, int side, const Position &root,
                            const MoveList &moves, SearchReporter &reporter);

// The figures and lines of a search that the caller answered from the book, with the book move
// first in the list: shown as a line of its own, of depth 0 and scored 0.
void recordBookMove(SearchContext &ctx, const SearchLimits &limits, const ScoredMove *list, const Position &root,
                    SearchReporter &reporter);

// Stable sort of the list by the signed score in the high halves, best first.
void sortRootMoves(ScoredMove *list);

// What the stop test reads besides the shared flags.
struct StopRecord {
    int changesThisIteration;
    int changesThisSearch;
    bool easyMove;
    bool iterationFinished;
};
bool shouldStop(const TimeControl &time, int scoreChange, int depth, const StopRecord &record);

// The quiescence pass over the root moves that orders them first; returns whether one move stands
// out (easy move).
bool orderRootMoves(SearchContext &ctx, int side, ScoredMove *list, const Position &root);
