#include "search/search_driver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "board/game.h"
#include "eval/evaluation_preparation.h"
#include "eval/node_state.h"
#include "eval/search_board.h"
#include "platform/clock.h"
#include "search/helper_pool.h"
#include "search/node_search.h"
#include "search/ordering_tables.h"
#include "search/principal_variation.h"
#include "search/search_context.h"
#include "search/time_control.h"
#include "search/transposition_table.h"

namespace {

constexpr int SCORE_DROP = 133;
constexpr int EASY_MOVE_MARGIN = 2000;
// With a single reply: iterations up to 7 (the reply and six plies after it) within a twentieth of
// the budget.
constexpr int SINGLE_REPLY_ITERATIONS = 8;
constexpr int SINGLE_REPLY_SHARE = 20;

bool isMateScore(int s) {
    int a = std::abs(s);
    return a > MATE_RANGE && a <= MATE_SCORE;
}

void setEntryScore(ScoredMove &entry, int score) {
    entry = static_cast<ScoredMove>((static_cast<uint32_t>(score) << 16) | (static_cast<uint32_t>(entry) & 0xFFFF));
}

int entryCount(const ScoredMove *list) {
    int n = 0;
    while (n < MAX_MOVES - 1 && list[n] != 0) ++n;
    return n;
}

void resetScores(ScoredMove *list) {
    for (int i = 0; list[i] != 0; ++i) setEntryScore(list[i], -INFINITE_SCORE);
}

uint32_t elapsedMs(const SearchContext &ctx) { return tickCount() - ctx.startTime.load(std::memory_order_relaxed); }

// The published line with its figures, as the reporter is shown it.
SearchLine shownLine(const SearchContext &ctx, int score, int depth, ScoreBound bound = ScoreBound::EXACT) {
    const uint32_t ms = elapsedMs(ctx);
    // The display variation has no other writer than this thread.
    return SearchLine{score, ms, depth, searchNodes(ctx), ctx.pv.display, bound};
}

// Counters and lines as every search starts them.
void startCounters(SearchContext &ctx, bool fresh, Position &root) {
    ctx.bestScore.exchange(NO_SCORE);
    ctx.nodeCount.store(0);
    ctx.deepestPly = 0;
    ctx.startTime.store(tickCount());
    ctx.time.failHighPending.store(0);
    ctx.time.scoreDropping.store(0);
    if (fresh) clearPv(ctx.pv);
    computeKeys(root);
}

// A root move searched within the root window (alpha, beta), scored from the root side's view.
int searchRootMove(SearchContext &ctx, int side, Move move, int flags, int depth, int alpha, int beta,
                   const Position &root) {
    checkClock(ctx.time);
    const int v = -rootSearch(ctx, side, move, flags, depth - 1, -beta, -alpha, root);
    if (ctx.rootObserver != nullptr) ctx.rootObserver(depth, move, flags, alpha, beta, v);
    return v;
}

// The helpers of a search run while it does: started once its root moves are ordered, stopped and
// waited for before it returns, however it ends.
class HelperRun {
public:
    HelperRun(SearchContext &ctx, const SearchLimits &limits, int side, const Position &root, const ScoredMove *list)
        : pool_(limits.threads > 1 ? ctx.helpers : nullptr) {
        if (pool_ == nullptr) return;
        auto job = std::make_unique<HelperStart>();
        job->side = side;
        job->root = root;
        std::memcpy(job->list, list, sizeof job->list);
        job->repetitions = ctx.repetitions.table();
        job->depth = limits.depth;
        job->drawScore = limits.drawScore;
        pool_->start(limits.threads - 1, *job);
    }
    HelperRun(const HelperRun &) = delete;
    HelperRun &operator=(const HelperRun &) = delete;
    ~HelperRun() { stop(); }
    void stop() {
        if (pool_ != nullptr) pool_->stop();
    }

private:
    HelperPool *pool_;
};

}  // namespace

int rootSearch(SearchContext &ctx, int side, Move move, int flags, int plies, int alpha, int beta,
               const Position &root) {
    const NodeState rootNode = nodeStateOf(root);
    fillSearchBoard(ctx.eval.board, root);
    const int m = move & 0xFFFF;
    if (side == BLACK) return searchNodeWhite(ctx, m, flags, plies * ONE_PLY, alpha, beta, &rootNode);
    return searchNodeBlack(ctx, m, flags, plies * ONE_PLY, alpha, beta, &rootNode);
}

void sortRootMoves(ScoredMove *list) {
    const int n = entryCount(list);
    std::stable_sort(list, list + n, [](ScoredMove a, ScoredMove b) { return moveScore(a) > moveScore(b); });
}

bool shouldStop(const TimeControl &time, int scoreChange, int depth, const StopRecord &record) {
    if (abortSearch.load() != 0) return true;
    if (softTimeExpired.load() != 0 && time.firstIterationPending.load() == 0 && scoreChange > -SCORE_DROP &&
        record.changesThisIteration < 3)
        return true;
    return record.iterationFinished && record.easyMove && record.changesThisSearch == 0 && depth >= 9;
}

bool orderRootMoves(SearchContext &ctx, int side, ScoredMove *list, const Position &root) {
    resetScores(list);
    ctx.iterationDepth.exchange(0);
    ctx.extensionPlyLimit = 0;
    try {
        for (int i = 0; list[i] != 0; ++i) {
            if (isMarkedIllegal(list[i])) continue;
            setEntryScore(list[i], -rootSearch(ctx, side, list[i], 0, 0, -INFINITE_SCORE, INFINITE_SCORE, root));
        }
    } catch (const SearchAborted &) {}
    sortRootMoves(list);
    const int best = moveScore(list[0]);
    for (int i = 1; list[i] != 0; ++i)
        if (!isMarkedIllegal(list[i]) && moveScore(list[i]) >= best - EASY_MOVE_MARGIN) return false;
    return true;
}

void recordBookMove(SearchContext &ctx, const SearchLimits &limits, ScoredMove *list, Position &root,
                    SearchReporter &reporter) {
    startCounters(ctx, limits.fresh, root);
    const int total = entryCount(list);
    ctx.currentRootMove.exchange(list[0] & 0xFFFF);
    {
        LockGuard guard(ctx.pv.lock);
        std::memset(ctx.pv.display, 0, sizeof ctx.pv.display);
        ctx.pv.display[0] = list[0] & 0xFFFF;
    }
    ctx.nodeCount.store(1);
    reporter.bestLine(SearchLine{0, 1, 2, 1, ctx.pv.display, ScoreBound::EXACT});
    ctx.rootMovesTotal.store(total);
    ctx.rootMovesLeft.store(total - 1);
    ctx.iterationDepth.exchange(0);
}

SearchResult searchRoot(SearchContext &ctx, const SearchLimits &limits, int side, Position &root, ScoredMove *list,
                        SearchReporter &reporter) {
    const bool fresh = limits.fresh;
    const int halfWidth = limits.halfWidth;
    int64_t softBudget = limits.softBudget, hardBudget = limits.hardBudget;
    startCounters(ctx, fresh, root);
    const int total = entryCount(list);

    prepareEvaluation(ctx.eval, root);
    ctx.rootMaterial = root.materialBalance;
    int legal = 0, lastLegal = -1;
    for (int i = 0; i < total; ++i)
        if (!isMarkedIllegal(list[i])) {
            ++legal;
            lastLegal = i;
        }
    // A single reply is played at once; what it is worth comes from a short search of the position
    // after it: a twentieth of the budget, or six plies after the reply, whichever ends first.
    const bool singleReply = legal == 1;
    const int64_t singleReplyMs = std::max<int64_t>(0, softBudget) / SINGLE_REPLY_SHARE;
    if (singleReply) softBudget = hardBudget = std::max<int64_t>(1, softBudget / SINGLE_REPLY_SHARE);
    ctx.time.firstIterationPending.store(1);
    if (startTimer(ctx.time, softBudget, hardBudget)) {
        ctx.time.firstIterationPending.store(0);
        return SearchResult{-INFINITE_SCORE, limits.depth};
    }
    advanceAge();
    int score = 0, depth = 2;
    clearOrderingTables(ctx.ordering);
    ctx.eval.tables.setRootDrawScore(side, limits.drawScore);
    StopRecord record{0, 0, false, false};
    root.searchPly = 0;

    ctx.stopsDeferred = true;
    if (singleReply) {
        moveToFront(list, list[lastLegal]);
        ctx.maxIterations = SINGLE_REPLY_ITERATIONS;
    } else {
        if (total > 0 && isMarkedIllegal(list[0]) && lastLegal > 0) std::swap(list[0], list[lastLegal]);
        ctx.maxIterations = 60;
        record.easyMove = orderRootMoves(ctx, side, list, root);
    }
    if (!fresh && ctx.pv.principal[0] != 0) moveToFront(list, ctx.pv.principal[0]);
    if (!fresh) seedPvMoves(side, root, ctx.pv.principal);
    // The line the search goes on from: the table is seeded with it. It is published, and shown, only
    // once its move is the best confirmed by a search with an open window.
    Move *const searchLine = ctx.searchLine;
    std::memcpy(searchLine, ctx.pv.principal, sizeof ctx.searchLine);
    HelperRun helpers(ctx, limits, side, root, list);

    int previous = limits.previousScore;
    while (ctx.stopsDeferred || abortSearch.load() == 0) {
        if (depth >= ctx.maxIterations || isMateScore(score)) break;
        if (singleReply && depth > 2 && static_cast<int64_t>(elapsedMs(ctx)) >= singleReplyMs) break;
        record.changesThisIteration = 0;
        int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
        if (depth >= 4 && previous != -INFINITE_SCORE) {
            alpha = std::max(previous - halfWidth, -INFINITE_SCORE);
            beta = std::min(previous + halfWidth, INFINITE_SCORE);
        }
        score = alpha;
        resetScores(list);
        int firstIndex = 0;
        while (list[firstIndex] != 0 && isMarkedIllegal(list[firstIndex])) ++firstIndex;
        if (list[firstIndex] == 0) break;

        root.searchPly = 0;
        ctx.iterationDepth.exchange(depth);
        ctx.extensionPlyLimit = std::min({2 * depth, depth + 13, 60});
        reporter.iterationStarted(depth);
        ctx.currentRootMove.exchange(list[firstIndex] & 0xFFFF);
        ctx.rootMovesTotal.store(total);
        ctx.rootMovesLeft.store(total - firstIndex - 1);
        reporter.rootMoveStarted(list[firstIndex] & 0xFFFF, total - firstIndex - 1, total);
        record.iterationFinished = false;

        bool hasResult = false;
        // Set while a later move's null-window bound is the last line shown.
        bool boundShown = false;
        ScoreBound bestBound = ScoreBound::EXACT, keptBound = ScoreBound::EXACT;
        // Set while a move that beat the best in an open window waits for its last search; the
        // best before it is kept to fall back on.
        bool promoted = false;
        Move keptLine[PV_LENGTH];
        int change = 0;
        try {
            ScoredMove &firstEntry = list[firstIndex];
            const Move firstMove = firstEntry & 0xFFFF;
            int v = searchRootMove(ctx, side, firstMove, FIRST_MOVE, depth, alpha, beta, root);
            if (v <= alpha || v >= beta) seedPvMoves(side, root, searchLine);
            ScoreBound bound = ScoreBound::EXACT;
            if (v <= alpha) {
                setEntryScore(firstEntry, v);
                const int top = (alpha + beta) / 2;
                v = searchRootMove(ctx, side, firstMove, FIRST_MOVE, depth, -INFINITE_SCORE, top, root);
                if (v >= top) bound = ScoreBound::LOWER;
            } else if (v >= beta) {
                ctx.time.failHighPending.store(1);
                setEntryScore(firstEntry, v);
                v = searchRootMove(ctx, side, firstMove, FIRST_MOVE, depth, alpha, INFINITE_SCORE, root);
                if (v <= alpha) bound = ScoreBound::UPPER;
            }
            score = v;
            change = v - previous;
            ctx.time.failHighPending.store(0);
            ctx.time.scoreDropping.store(change <= -SCORE_DROP ? 1 : 0);
            ctx.bestScore.exchange(v);
            setEntryScore(firstEntry, v);
            copyRootLine(ctx.pv, searchLine);
            publishLine(ctx.pv, searchLine);
            seedPvMoves(side, root, searchLine);
            hasResult = true;
            bestBound = bound;
            reporter.bestLine(shownLine(ctx, ctx.bestScore.load(), depth, bound));

            for (int i = firstIndex + 1;; ++i) {
                if (!ctx.stopsDeferred && shouldStop(ctx.time, change, depth, record)) break;
                if ((!ctx.stopsDeferred && abortSearch.load() != 0) || list[i] == 0) {
                    record.iterationFinished = true;
                    break;
                }
                if (isMarkedIllegal(list[i])) continue;
                const Move move = list[i] & 0xFFFF;
                ctx.currentRootMove.exchange(move);
                ctx.rootMovesLeft.store(total - i - 1);
                reporter.rootMoveStarted(move, total - i - 1, total);
                v = searchRootMove(ctx, side, move, 0, depth, score, score + 1, root);
                if (v > score) {
                    // Only a bound: the move's score, and whether it is the best, wait for the
                    // re-search with an open window.
                    ctx.time.failHighPending.store(1);
                    ++record.changesThisIteration;
                    ++record.changesThisSearch;
                    {
                        const Move alone[2] = {move, 0};
                        const uint32_t ms = elapsedMs(ctx);
                        boundShown = reporter.rootMoveBound(
                            SearchLine{v, ms, depth, searchNodes(ctx), alone, ScoreBound::LOWER});
                    }
                    const int b2 = isMateScore(score) ? INFINITE_SCORE : score + halfWidth;
                    const int keptScore = ctx.bestScore.load();
                    v = searchRootMove(ctx, side, move, FIRST_MOVE, depth, score, b2, root);
                    if (v >= b2) {
                        setEntryScore(list[i], v);
                        if (v > keptScore) {
                            // An open window beat the best: this is the move to play from here on,
                            // its score a lower bound until the last search settles it.
                            std::memcpy(keptLine, ctx.pv.principal, sizeof keptLine);
                            keptBound = bestBound;
                            ctx.bestScore.exchange(v);
                            Move line[PV_LENGTH];
                            copyRootLine(ctx.pv, line);
                            publishLine(ctx.pv, line);
                            bestBound = ScoreBound::LOWER;
                            promoted = true;
                        }
                        seedPvMoves(side, root, searchLine);
                        v = searchRootMove(ctx, side, move, FIRST_MOVE, depth, b2, INFINITE_SCORE, root);
                    }
                    score = v;
                    change = v - previous;
                    ctx.time.failHighPending.store(0);
                    ctx.time.scoreDropping.store(change <= -SCORE_DROP ? 1 : 0);
                    copyRootLine(ctx.pv, searchLine);
                    seedPvMoves(side, root, searchLine);
                    setEntryScore(list[i], v);
                    // A re-search that fails low leaves the best move as it was; the list's order,
                    // sorted by these scores, keeps it first.
                    if (v > keptScore) {
                        ctx.bestScore.exchange(v);
                        publishLine(ctx.pv, searchLine);
                        reporter.bestLine(shownLine(ctx, v, depth));
                        bestBound = ScoreBound::EXACT;
                        boundShown = false;
                    } else if (promoted) {
                        // The last search took back what the open window showed: the best stays.
                        ctx.bestScore.exchange(keptScore);
                        publishLine(ctx.pv, keptLine);
                        bestBound = keptBound;
                    }
                    promoted = false;
                }
                if (boundShown) {
                    // The bound shown last belongs to a move that is not the best: show the best again.
                    reporter.bestLine(shownLine(ctx, ctx.bestScore.load(), depth, bestBound));
                    boundShown = false;
                }
            }
        } catch (const SearchAborted &) {
            if (promoted || boundShown) reporter.bestLine(shownLine(ctx, ctx.bestScore.load(), depth, bestBound));
        }
        ctx.stopsDeferred = false;

        if (hasResult) {
            ctx.time.firstIterationPending.store(0);
            sortRootMoves(list);
            if (shouldStop(ctx.time, score - previous, depth, record) || depth >= limits.depth) abortSearch.exchange(1);
            ctx.time.scoreDropping.store(0);
            previous = score;
            ++depth;
            if (abortSearch.load() == 0) seedPvMoves(side, root, searchLine);
        }
    }

    ctx.stopsDeferred = false;
    helpers.stop();
    stopTimer(ctx.time);
    ctx.time.firstIterationPending.store(0);
    const SearchResult result{ctx.bestScore.load(), depth - 1};
    reporter.searchFinished(list[0] & 0xFFFF, result.score);
    return result;
}
