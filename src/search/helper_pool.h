// Helper searches beside the main one: each searches the main search's root on a context of its
// own, sharing only the tables, so that what it stores in the transposition table speeds the main
// search up. Helpers never decide the move, never look at the clock and never print; they run from
// the main search's start until its end, when they are stopped and waited for.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "board/position.h"
#include "platform/thread.h"
#include "search/search_context.h"
#include "search/search_limits.h"

inline constexpr int MAX_HELPERS = 63;

// What every helper searches: the root, its side to move and its list of moves (ordered as the main
// search begins them), the main search's repetition record at the root, and the limits that the
// main search was given.
struct HelperStart {
    int side = WHITE;
    Position root{};
    ScoredMove list[MAX_MOVES] = {};
    const RepetitionEntry *repetitions = nullptr;
    int depth = NO_DEPTH_LIMIT;
    int drawScore = 0;
    // The node limit of the whole search and the main search that counts it (UINT64_MAX: none).
    uint64_t nodeLimit = UINT64_MAX;
    const SearchContext *mainSearch = nullptr;
    // The main search's stops, which a helper raises when the node limit is reached.
    StopSignals *mainStops = nullptr;
    // The tables the main search works on, which the helpers share.
    TranspositionTable *table = nullptr;
    PawnHashTable *pawnTable = nullptr;
};

class HelperPool {
public:
    HelperPool();
    HelperPool(const HelperPool &) = delete;
    HelperPool &operator=(const HelperPool &) = delete;
    ~HelperPool();

    // Starts count helpers (at most MAX_HELPERS) on the root; returns how many run. Only the thread
    // of the main search calls it, before its search changes the repetition record it hands over.
    int start(int count, const HelperStart &job);
    // Raises the helpers' stop and waits until every one has ended; nothing when none runs.
    void stop();
    // Stops the helpers and forgets them: a search without helpers counts no nodes of theirs.
    void clear();
    // The nodes the helpers of the running (or last) search have searched; any thread may ask.
    uint64_t nodes() const;
    // The helpers of the running (or last) search.
    int count() const { return count_.load(std::memory_order_acquire); }

private:
    struct Helper;
    static void run(void *helper);

    std::unique_ptr<Helper> helpers_[MAX_HELPERS];
    std::atomic<int> count_{0};
    HelperStart job_;
};
