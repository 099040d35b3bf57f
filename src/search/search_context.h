// What one search works on besides the shared tables (which it reaches through pointers): the move lists of its plies,
// its move-ordering memory, its evaluation state (board, root tables and evaluation cache), its repetition record, its
// clock, its lines and its counters. A context serves one search at a time; searches on two contexts share only the
// transposition and pawn tables and the stop flags.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "board/draw_rules.h"
#include "board/position.h"
#include "eval/evaluation_state.h"
#include "search/node_search.h"
#include "search/ordering_tables.h"
#include "search/principal_variation.h"
#include "search/search_reporter.h"
#include "search/stop_signals.h"
#include "search/time_control.h"
#include "search/transposition_table.h"

class HelperPool;

// The iterations of a search at most, when a single legal reply does not end it sooner.
inline constexpr int32_t MAX_ITERATIONS = 60;
// The node search extends a line up to twice the iteration's depth, at most this many plies beyond
// it and never past the last ply.
inline constexpr int EXTENSION_PLIES_PAST_DEPTH = 13;
inline constexpr int LAST_EXTENSION_PLY = 60;

inline int extensionPlyLimitFor(int depth) {
    return std::min({2 * depth, depth + EXTENSION_PLIES_PAST_DEPTH, LAST_EXTENSION_PLY});
}

// Called after every root search of the iterations with the iteration depth, the move, its flags,
// the root window and the score from the root side's view; null in play, set by tests that check
// the window rules.
using RootSearchObserver = void (*)(int depth, Move move, int flags, int alpha, int beta, int score);

struct SearchContext {
    // The transposition table every search shares, owned by whoever sized it (the pawn table beside
    // it is the evaluation state's).
    TranspositionTable *table = nullptr;
    // Move storage of the node at each ply, so that no list lives on the searching thread's stack.
    ScoredMove plyMoves[MAX_PLY + 1][MAX_MOVES];
    OrderingTables ordering;
    // The board the search plays its moves on, the tables prepared for its root and the scores
    // evaluated under them.
    EvaluationState eval;
    // The search's copy of the game's repetition record, where it marks the positions of its line.
    RepetitionRecord repetitions;
    // What ends this context's search: the signals its nodes and its driver obey.
    StopSignals stops;
    // The search's deadlines, its timer and the driver's protections against the soft budget.
    TimeControl time{stops};
    // Its lines; the published one outlives the search, for the next search to go on from.
    PrincipalVariation pv;
    // Score of the best root move so far, NO_SCORE until one was scored; read by the game log.
    std::atomic<int32_t> bestScore{NO_SCORE};
    // The line the driver goes on from within one search: published only once its move is confirmed.
    Move searchLine[PV_LENGTH];

    // Counters of the running search. The command loop's thread reads the stat01 figures while
    // the search runs.
    std::atomic<uint64_t> nodeCount{0};  // 64 bits: days of analysis pass 2^32 nodes
    std::atomic<uint32_t> startTime{0};
    std::atomic<int32_t> iterationDepth{0};
    std::atomic<Move> currentRootMove{NO_MOVE};
    std::atomic<int32_t> rootMovesTotal{0};
    std::atomic<int32_t> rootMovesLeft{0};
    int32_t rootMaterial = 0;
    int32_t extensionPlyLimit = 0;
    int32_t maxIterations = MAX_ITERATIONS;
    // The node count at which the running search stops.
    uint64_t nodeLimit = UINT64_MAX;
    // The largest ply a node of this search reached.
    int32_t deepestPly = 0;
    // Tablebase probes of this search that found their position.
    uint64_t tbHits = 0;
    // Where the nodes report the search's progress (null: nowhere), and when it is next due.
    SearchReporter *progressReporter = nullptr;
    uint32_t nextProgressMs = 0;
    // Set while the root's quiescence pass and the first iteration run: they take well under a
    // millisecond, and a stop waits for them so that even an instant stop plays a searched move.
    bool stopsDeferred = false;
    RootSearchObserver rootObserver = nullptr;
    // The helper searches that the main search on this context starts when it is given more than
    // one thread; null for a context that searches alone (and for the helpers' own).
    HelperPool *helpers = nullptr;
    // The stops of the whole search, which the node limit raises: this context's own, or for a
    // helper the main search's.
    StopSignals *mainStops = &stops;
    // A helper's search leaves the clock to the main search, and the tablebases too: their probe
    // works on scratch lists shared by the whole process.
    bool helperSearch = false;
    // The context of the main search whose nodes the node limit counts: this one, or for a
    // helper the main search's.
    const SearchContext *mainSearch = this;
};
