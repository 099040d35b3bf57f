/*
 * Gathers the running search's figures and hands them to the reporter once the interval is up.
 */
#include "search/search_progress.h"

#include "platform/clock.h"
#include "search/helper_pool.h"
#include "search/search_context.h"
#include "search/transposition_table.h"

uint64_t searchNodes(const SearchContext &ctx) {
    const uint64_t own = ctx.nodeCount.load(std::memory_order_relaxed);
    return ctx.helpers != nullptr ? own + ctx.helpers->nodes() : own;
}

// Unsigned subtraction keeps the difference right when the tick count wraps past zero.
uint32_t elapsedMs(const SearchContext &ctx) { return tickCount() - ctx.startTime.load(std::memory_order_relaxed); }

SearchProgress progressOf(const SearchContext &ctx) {
    return SearchProgress{elapsedMs(ctx),   ctx.iterationDepth.load(), ctx.deepestPly,
                          searchNodes(ctx), ctx.table->hashfull(),     ctx.tbHits};
}

void reportProgressWhenDue(SearchContext &ctx) {
    const uint32_t ms = elapsedMs(ctx);
    if (ms < ctx.nextProgressMs) return;
    // Counted from this report, not from when it was due: one made at 1030 sets 2030.
    ctx.nextProgressMs = ms + PROGRESS_INTERVAL_MS;
    ctx.progressReporter->progress(progressOf(ctx));
}
