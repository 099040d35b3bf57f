#include "search/search_driver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "board/game.h"
#include "board/position.h"
#include "eval/evaluation_preparation.h"
#include "eval/search_board.h"
#include "platform/clock.h"
#include "search/helper_pool.h"
#include "search/node_search.h"
#include "search/ordering_tables.h"
#include "search/principal_variation.h"
#include "search/search_context.h"
#include "search/search_progress.h"
#include "search/time_control.h"
#include "search/transposition_table.h"

namespace {

constexpr int SCORE_DROP = 133;
constexpr int EASY_MOVE_MARGIN = 2000;
// Past the soft budget the iteration goes on while its best move has changed this often, and an
// easy move (no change in the whole search) is played once this depth is done.
constexpr int UNSETTLED_BEST_MOVE_CHANGES = 3;
constexpr int EASY_MOVE_DEPTH = 9;
// With a single reply: iterations up to 7 (the reply and six plies after it) within a twentieth of
// the budget.
constexpr int SINGLE_REPLY_ITERATIONS = 8;
constexpr int SINGLE_REPLY_SHARE = 20;

void setEntryScore(ScoredMove &entry, int score) { entry.score = static_cast<int16_t>(score); }

int entryCount(const ScoredMove *list) {
    int n = 0;
    while (n < MAX_MOVES - 1 && !isListEnd(list[n])) ++n;
    return n;
}

void resetScores(ScoredMove *list) {
    for (int i = 0; !isListEnd(list[i]); ++i) setEntryScore(list[i], -INFINITE_SCORE);
}

// The published line with its figures, as the reporter is shown it.
SearchLine shownLine(const SearchContext &ctx, int score, int depth, ScoreBound bound = ScoreBound::EXACT) {
    const uint32_t ms = elapsedMs(ctx);
    // The display variation has no other writer than this thread.
    const int hashfull = ctx.table->hashfull();
    return SearchLine{score,          ms, depth,    searchNodes(ctx), ctx.pv.display, bound,
                      ctx.deepestPly, 1,  hashfull, ctx.tbHits};
}

// Counters and lines as every search starts them.
void startCounters(SearchContext &ctx, bool fresh, Position &root) {
    ctx.bestScore.exchange(NO_SCORE);
    ctx.nodeCount.store(0);
    ctx.deepestPly = 0;
    ctx.tbHits = 0;
    ctx.nextProgressMs = PROGRESS_INTERVAL_MS;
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
    const int v = -searchAfterRootMove(ctx, side, move, flags, depth - 1, -beta, -alpha, root);
    if (ctx.rootObserver != nullptr) ctx.rootObserver(depth, move, flags, alpha, beta, v);
    return v;
}

}  // namespace

void sortRootMoves(ScoredMove *list) {
    const int n = entryCount(list);
    std::stable_sort(list, list + n, [](ScoredMove a, ScoredMove b) { return a.score > b.score; });
}

bool shouldStop(const TimeControl &time, int scoreChange, int depth, const StopRecord &record) {
    if (time.stops.abort.load() != 0) return true;
    if (time.stops.softTimeExpired.load() != 0 && time.firstIterationPending.load() == 0 && scoreChange > -SCORE_DROP &&
        record.changesThisIteration < UNSETTLED_BEST_MOVE_CHANGES)
        return true;
    return record.iterationFinished && record.easyMove && record.changesThisSearch == 0 && depth >= EASY_MOVE_DEPTH;
}

bool orderRootMoves(SearchContext &ctx, int side, ScoredMove *list, const Position &root) {
    resetScores(list);
    ctx.iterationDepth.exchange(0);
    ctx.extensionPlyLimit = 0;
    try {
        for (int i = 0; !isListEnd(list[i]); ++i) {
            if (isMarkedIllegal(list[i])) continue;
            setEntryScore(list[i],
                          -searchAfterRootMove(ctx, side, list[i].move, 0, 0, -INFINITE_SCORE, INFINITE_SCORE, root));
        }
    } catch (const SearchAborted &) {}
    sortRootMoves(list);
    const int best = list[0].score;
    for (int i = 1; !isListEnd(list[i]); ++i)
        if (!isMarkedIllegal(list[i]) && list[i].score >= best - EASY_MOVE_MARGIN) return false;
    return true;
}

void recordBookMove(SearchContext &ctx, const SearchLimits &limits, const ScoredMove *list, const Position &root,
                    SearchReporter &reporter) {
    Position counted = root;
    startCounters(ctx, limits.fresh, counted);
    const int total = entryCount(list);
    ctx.currentRootMove.exchange(list[0].move);
    {
        LockGuard guard(ctx.pv.lock);
        std::memset(ctx.pv.display, 0, sizeof ctx.pv.display);
        ctx.pv.display[0] = list[0].move;
    }
    ctx.nodeCount.store(1);
    // Depth 0: nothing was searched, and an interface takes the depth of the line for the search's.
    reporter.bookLine(SearchLine{0, 1, 0, 1, ctx.pv.display, ScoreBound::EXACT});
    ctx.rootMovesTotal.store(total);
    ctx.rootMovesLeft.store(total - 1);
    ctx.iterationDepth.exchange(0);
}

namespace {

// What the steps of one search share: its inputs and what it keeps from one iteration to the next.
struct RootSearch {
    SearchContext &ctx;
    const SearchLimits &limits;
    int side;
    // The search's own root position and legal moves, which it prepares, orders and scores.
    Position root;
    MoveList list;
    SearchReporter *reporter;
    int total = 0;
    bool singleReply = false;
    int64_t singleReplyMs = 0;
    StopRecord record{0, 0, false, false};
    // The line the search goes on from: the table is seeded with it. It is published, and shown, only
    // once its move is the best confirmed by a search with an open window.
    Move *searchLine = nullptr;
    // The legal moves that the limits leave out, marked as illegal until the search ends.
    std::vector<Move> leftOut{};
    // The best moves that each iteration scores exactly, at least one, and the reporter that shows
    // them when they are more than one (the passes report to one that holds their lines back).
    int lineCount = 1;
    SearchReporter *linesShown = nullptr;
};

// One of the best root moves of an iteration when several are scored: its score and line, and its
// score in the iteration before (UNSET_SCORE: none yet).
struct RankedLine {
    int score = -INFINITE_SCORE;
    ScoreBound bound = ScoreBound::EXACT;
    Move line[PV_LENGTH] = {};
    int previous = -INFINITE_SCORE;
};

// Passes the root moves and the figures on, and keeps the lines to itself: while several best moves
// are scored, their lines are shown together once each iteration has settled them.
class LinesHeldBack : public SearchReporter {
public:
    explicit LinesHeldBack(SearchReporter &inner) : inner_(inner) {}
    void iterationStarted(int depth) override { inner_.iterationStarted(depth); }
    void rootMoveStarted(Move move, int left, int total) override { inner_.rootMoveStarted(move, left, total); }
    void currentMove(Move move, int number, const SearchProgress &now) override {
        inner_.currentMove(move, number, now);
    }
    void progress(const SearchProgress &now) override { inner_.progress(now); }
    void searchFinished(Move move, int score) override { inner_.searchFinished(move, score); }

private:
    SearchReporter &inner_;
};

// One iteration's aspiration loop as it goes: its window, its score so far and the best line's state.
struct Iteration {
    int depth;
    int previous;
    // The first entry of the list that the iteration searches: the moves before it are left out.
    int begin = 0;
    // Whether the first move's window is narrowed around the previous score.
    bool aspiration = true;
    int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
    int score = 0;
    int change = 0;
    bool hasResult = false;
    // Set while a later move's null-window bound is the last line shown.
    bool boundShown = false;
    // Set while a move that beat the best in an open window waits for its last search; the best
    // before it is kept to fall back on.
    bool promoted = false;
    ScoreBound bestBound = ScoreBound::EXACT, keptBound = ScoreBound::EXACT;
    Move keptLine[PV_LENGTH] = {};
};

// Marks the legal moves outside the limits' search moves as illegal. A list of none of them
// restricts nothing.
void restrictRootMoves(RootSearch &s) {
    const std::vector<Move> &allowed = s.limits.searchMoves;
    const auto isAllowed = [&](ScoredMove entry) {
        return std::find(allowed.begin(), allowed.end(), entry.move) != allowed.end();
    };
    if (allowed.empty() || std::none_of(s.list, s.list + s.total,
                                        [&](ScoredMove entry) { return !isMarkedIllegal(entry) && isAllowed(entry); }))
        return;
    for (int i = 0; i < s.total; ++i) {
        if (isMarkedIllegal(s.list[i]) || isAllowed(s.list[i])) continue;
        s.leftOut.push_back(s.list[i].move);
        s.list[i].move = markedIllegal(s.list[i].move);
    }
}

void liftRestriction(RootSearch &s) {
    for (int i = 0; i < s.total; ++i) {
        const Move move = unmarkedMove(s.list[i]);
        if (isMarkedIllegal(s.list[i]) && std::find(s.leftOut.begin(), s.leftOut.end(), move) != s.leftOut.end())
            s.list[i].move = move;
    }
}

// A proven mate in moves or fewer for the side to move.
bool matesWithin(int score, int moves) { return score > MATE_RANGE && score >= MATE_SCORE - 2 * moves; }

// The counters, the evaluation's tables, the timer and the order of the root moves; false when no
// timer could be started.
bool prepareSearch(RootSearch &s) {
    SearchContext &ctx = s.ctx;
    ScoredMove *const list = s.list;
    int64_t softBudget = s.limits.softBudget, hardBudget = s.limits.hardBudget;
    startCounters(ctx, s.limits.fresh, s.root);
    s.total = entryCount(list);
    ctx.nodeLimit = s.limits.nodes > 0 ? s.limits.nodes : UINT64_MAX;

    ctx.eval.weights = s.limits.weights != nullptr ? *s.limits.weights : BUILTIN_WEIGHTS;
    prepareEvaluation(ctx.eval, s.root);
    ctx.rootMaterial = s.root.materialBalance;
    // A single reply counts all legal moves: a restriction to one move still searches it in full.
    const int legal = std::count_if(list, list + s.total, [](ScoredMove entry) { return !isMarkedIllegal(entry); });
    restrictRootMoves(s);
    int lastLegal = -1;
    for (int i = 0; i < s.total; ++i)
        if (!isMarkedIllegal(list[i])) lastLegal = i;
    // A single reply is played at once; what it is worth comes from a short search of the position
    // after it: a twentieth of the budget, or six plies after the reply, whichever ends first.
    s.singleReply = legal == 1;
    s.singleReplyMs = std::max<int64_t>(0, softBudget) / SINGLE_REPLY_SHARE;
    if (s.singleReply) softBudget = hardBudget = std::max<int64_t>(1, softBudget / SINGLE_REPLY_SHARE);
    ctx.time.nodeRate = s.limits.nodeRate;
    ctx.time.nodeSource = &ctx;
    // On a node clock the hard budget is a node count, which the nodes look at more often than at
    // the clock.
    if (s.limits.nodeRate > 0 && hardBudget < UNLIMITED_BUDGET)
        ctx.nodeLimit = std::min<uint64_t>(
            ctx.nodeLimit, static_cast<uint64_t>(std::max<int64_t>(1, hardBudget * s.limits.nodeRate / 1000)));
    ctx.time.firstIterationPending.store(1);
    if (startTimer(ctx.time, softBudget, hardBudget)) {
        ctx.time.firstIterationPending.store(0);
        liftRestriction(s);
        return false;
    }
    ctx.table->newSearch();
    clearOrderingTables(ctx.ordering);
    ctx.eval.tables.setRootDrawScore(s.side, s.limits.drawScore);
    s.root.searchPly = 0;

    ctx.stopsDeferred = true;
    if (s.singleReply) {
        moveToFront(list, list[lastLegal]);
        ctx.maxIterations = SINGLE_REPLY_ITERATIONS;
    } else {
        if (s.total > 0 && isMarkedIllegal(list[0]) && lastLegal > 0) std::swap(list[0], list[lastLegal]);
        ctx.maxIterations = MAX_ITERATIONS;
        s.record.easyMove = orderRootMoves(ctx, s.side, list, s.root);
    }
    if (!s.limits.fresh && ctx.pv.principal[0] != NO_MOVE) moveToFront(list, ctx.pv.principal[0]);
    if (!s.limits.fresh) ctx.table->seedPvMoves(s.side, s.root, ctx.pv.principal);
    s.searchLine = ctx.searchLine;
    std::memcpy(s.searchLine, ctx.pv.principal, sizeof ctx.searchLine);
    ctx.progressReporter = s.reporter;
    return true;
}

// A root move's score is settled: the iteration's score from here on, its line the one to go on from.
void settleMove(RootSearch &s, Iteration &it, ScoredMove &entry, int v) {
    it.score = v;
    it.change = v - it.previous;
    s.ctx.time.failHighPending.store(0);
    s.ctx.time.scoreDropping.store(it.change <= -SCORE_DROP ? 1 : 0);
    copyRootLine(s.ctx.pv, s.searchLine);
    s.ctx.table->seedPvMoves(s.side, s.root, s.searchLine);
    setEntryScore(entry, v);
}

// The settled move is the best so far: its score and line are published and shown.
void adoptBest(RootSearch &s, Iteration &it, int v, ScoreBound bound) {
    s.ctx.bestScore.exchange(v);
    publishLine(s.ctx.pv, s.searchLine);
    it.bestBound = bound;
    s.reporter->bestLine(shownLine(s.ctx, v, it.depth, bound));
}

// The iteration's first move within the aspiration window, searched again beyond the side it fails
// on; its result is the iteration's first best.
void searchFirstMove(RootSearch &s, Iteration &it, ScoredMove &firstEntry) {
    SearchContext &ctx = s.ctx;
    const Move firstMove = firstEntry.move;
    const int alpha = it.alpha, beta = it.beta;
    int v = searchRootMove(ctx, s.side, firstMove, FIRST_MOVE, it.depth, alpha, beta, s.root);
    if (v <= alpha || v >= beta) ctx.table->seedPvMoves(s.side, s.root, s.searchLine);
    ScoreBound bound = ScoreBound::EXACT;
    if (v <= alpha) {
        setEntryScore(firstEntry, v);
        const int top = (alpha + beta) / 2;
        v = searchRootMove(ctx, s.side, firstMove, FIRST_MOVE, it.depth, -INFINITE_SCORE, top, s.root);
        if (v >= top) bound = ScoreBound::LOWER;
    } else if (v >= beta) {
        ctx.time.failHighPending.store(1);
        setEntryScore(firstEntry, v);
        v = searchRootMove(ctx, s.side, firstMove, FIRST_MOVE, it.depth, alpha, INFINITE_SCORE, s.root);
        if (v <= alpha) bound = ScoreBound::UPPER;
    }
    settleMove(s, it, firstEntry, v);
    it.hasResult = true;
    adoptBest(s, it, v, bound);
}

// A later root move: a null window at the iteration's score, and when it fails high the searches
// with open windows that settle its score and whether it is the best.
void searchLaterMove(RootSearch &s, Iteration &it, ScoredMove &entry) {
    SearchContext &ctx = s.ctx;
    const Move move = entry.move;
    const int score = it.score;
    int v = searchRootMove(ctx, s.side, move, 0, it.depth, score, score + 1, s.root);
    if (v <= score) return;
    // Only a bound: the move's score, and whether it is the best, wait for the re-search with an
    // open window.
    ctx.time.failHighPending.store(1);
    ++s.record.changesThisIteration;
    ++s.record.changesThisSearch;
    {
        const Move alone[2] = {move, NO_MOVE};
        const uint32_t ms = elapsedMs(ctx);
        it.boundShown =
            s.reporter->rootMoveBound(SearchLine{v, ms, it.depth, searchNodes(ctx), alone, ScoreBound::LOWER,
                                                 ctx.deepestPly, 1, ctx.table->hashfull(), ctx.tbHits});
    }
    const int b2 = isMateScore(score) ? INFINITE_SCORE : score + s.limits.halfWidth;
    const int keptScore = ctx.bestScore.load();
    v = searchRootMove(ctx, s.side, move, FIRST_MOVE, it.depth, score, b2, s.root);
    if (v >= b2) {
        setEntryScore(entry, v);
        if (v > keptScore) {
            // An open window beat the best: this is the move to play from here on, its score a
            // lower bound until the last search settles it.
            std::memcpy(it.keptLine, ctx.pv.principal, sizeof it.keptLine);
            it.keptBound = it.bestBound;
            ctx.bestScore.exchange(v);
            Move line[PV_LENGTH];
            copyRootLine(ctx.pv, line);
            publishLine(ctx.pv, line);
            it.bestBound = ScoreBound::LOWER;
            it.promoted = true;
        }
        ctx.table->seedPvMoves(s.side, s.root, s.searchLine);
        v = searchRootMove(ctx, s.side, move, FIRST_MOVE, it.depth, b2, INFINITE_SCORE, s.root);
    }
    settleMove(s, it, entry, v);
    // A re-search that fails low leaves the best move as it was; the list's order, sorted by these
    // scores, keeps it first.
    if (v > keptScore) {
        adoptBest(s, it, v, ScoreBound::EXACT);
        it.boundShown = false;
    } else if (it.promoted) {
        // The last search took back what the open window showed: the best stays.
        ctx.bestScore.exchange(keptScore);
        publishLine(ctx.pv, it.keptLine);
        it.bestBound = it.keptBound;
    }
    it.promoted = false;
}

// One iteration over the root moves from the first legal one; false when there is none to search.
bool searchIteration(RootSearch &s, Iteration &it) {
    SearchContext &ctx = s.ctx;
    ScoredMove *const list = s.list;
    const int depth = it.depth, total = s.total;
    s.record.changesThisIteration = 0;
    if (it.aspiration && depth >= 4 && it.previous != -INFINITE_SCORE) {
        it.alpha = std::max(it.previous - s.limits.halfWidth, -INFINITE_SCORE);
        it.beta = std::min(it.previous + s.limits.halfWidth, INFINITE_SCORE);
    }
    it.score = it.alpha;
    resetScores(list + it.begin);
    int firstIndex = it.begin;
    while (!isListEnd(list[firstIndex]) && isMarkedIllegal(list[firstIndex])) ++firstIndex;
    if (isListEnd(list[firstIndex])) return false;

    s.root.searchPly = 0;
    ctx.iterationDepth.exchange(depth);
    ctx.extensionPlyLimit = extensionPlyLimitFor(depth);
    s.reporter->iterationStarted(depth);
    ctx.currentRootMove.exchange(list[firstIndex].move);
    ctx.rootMovesTotal.store(total);
    ctx.rootMovesLeft.store(total - firstIndex - 1);
    s.reporter->rootMoveStarted(list[firstIndex].move, total - firstIndex - 1, total);
    int moveNumber = it.begin + 1;
    s.reporter->currentMove(list[firstIndex].move, moveNumber, progressOf(ctx));
    s.record.iterationFinished = false;

    try {
        searchFirstMove(s, it, list[firstIndex]);
        for (int i = firstIndex + 1;; ++i) {
            if (!ctx.stopsDeferred && shouldStop(ctx.time, it.change, depth, s.record)) break;
            if ((!ctx.stopsDeferred && ctx.stops.abort.load() != 0) || isListEnd(list[i])) {
                s.record.iterationFinished = true;
                break;
            }
            if (isMarkedIllegal(list[i])) continue;
            const Move move = list[i].move;
            ctx.currentRootMove.exchange(move);
            ctx.rootMovesLeft.store(total - i - 1);
            s.reporter->rootMoveStarted(move, total - i - 1, total);
            s.reporter->currentMove(move, ++moveNumber, progressOf(ctx));
            searchLaterMove(s, it, list[i]);
            if (it.boundShown) {
                // The bound shown last belongs to a move that is not the best: show the best again.
                s.reporter->bestLine(shownLine(ctx, ctx.bestScore.load(), depth, it.bestBound));
                it.boundShown = false;
            }
        }
    } catch (const SearchAborted &) {
        if (it.promoted || it.boundShown)
            s.reporter->bestLine(shownLine(ctx, ctx.bestScore.load(), depth, it.bestBound));
    }
    ctx.stopsDeferred = false;
    return true;
}

// The best line as it stands on the context.
void takeBestLine(const RootSearch &s, const Iteration &it, RankedLine &ranked) {
    ranked.score = s.ctx.bestScore.load();
    ranked.bound = it.bestBound;
    LockGuard guard(s.ctx.pv.lock);
    std::memcpy(ranked.line, s.ctx.pv.principal, sizeof ranked.line);
}

// After the iteration's pass for the best move, one pass for each further best move, each over the
// moves that the passes before it have not taken, with open windows so that every score is exact.
// The best move's line stays the published one; the lines settled are shown best first. True when
// the passes have left the list in their order (the best move first), which no sort may upset.
bool searchFurtherLines(RootSearch &s, Iteration &first, std::vector<RankedLine> &lines) {
    SearchContext &ctx = s.ctx;
    if (!first.hasResult) return false;
    takeBestLine(s, first, lines[0]);
    Move searchLine[PV_LENGTH];
    std::memcpy(searchLine, s.searchLine, sizeof searchLine);
    const StopRecord record = s.record;
    int settled = 1;
    const bool passes = record.iterationFinished && ctx.stops.abort.load() == 0;
    if (passes) {
        sortRootMoves(s.list);
        for (; settled < s.lineCount; ++settled) {
            Iteration pass{first.depth, lines[settled].previous};
            pass.begin = settled;
            pass.aspiration = false;
            if (!searchIteration(s, pass) || !pass.hasResult) break;
            sortRootMoves(s.list + settled);
            takeBestLine(s, pass, lines[settled]);
            if (!s.record.iterationFinished) {
                ++settled;
                break;
            }
        }
        ctx.time.failHighPending.store(0);
        s.record = record;
        std::memcpy(s.searchLine, searchLine, sizeof searchLine);
        ctx.bestScore.exchange(lines[0].score);
        publishLine(ctx.pv, lines[0].line);
    }
    // A later pass may find more than one before it: the settled lines and their moves go best first.
    for (int i = 1; i < settled; ++i)
        for (int j = i; j > 0 && lines[j].score > lines[j - 1].score; --j) {
            std::swap(lines[j], lines[j - 1]);
            std::swap(s.list[j], s.list[j - 1]);
        }
    if (lines[0].line[0] != ctx.pv.principal[0]) {
        ctx.bestScore.exchange(lines[0].score);
        publishLine(ctx.pv, lines[0].line);
        std::memcpy(s.searchLine, lines[0].line, sizeof searchLine);
        first.score = lines[0].score;
    }
    const uint32_t ms = elapsedMs(ctx);
    for (int i = 0; i < settled; ++i) {
        lines[i].previous = lines[i].score;
        s.linesShown->bestLine(SearchLine{lines[i].score, ms, first.depth, searchNodes(ctx), lines[i].line,
                                          lines[i].bound, ctx.deepestPly, i + 1, ctx.table->hashfull(), ctx.tbHits});
    }
    return passes;
}

// The answer from the root moves as ordered and the principal variation.
SearchResult resultOf(const RootSearch &s, int score, int depth) {
    SearchResult result;
    result.best = s.list[0].move;
    const Move *line = s.ctx.pv.principal;
    if (line[0] != NO_MOVE && line[0] == result.best) result.ponder = line[1];
    result.score = score;
    result.depth = depth;
    result.listedScore = s.list[0].score;
    return result;
}

// The timer stops and the reporter hears the best move.
SearchResult finishSearch(RootSearch &s, int depth) {
    s.ctx.stopsDeferred = false;
    stopTimer(s.ctx.time);
    s.ctx.time.firstIterationPending.store(0);
    liftRestriction(s);
    s.ctx.progressReporter = nullptr;
    s.reporter->progress(progressOf(s.ctx));
    const SearchResult result = resultOf(s, s.ctx.bestScore.load(), depth - 1);
    s.reporter->searchFinished(result.best, result.score);
    return result;
}

// The helpers of a search run while it does: started once its root moves are ordered, stopped and
// waited for before it returns, however it ends.
class HelperRun {
public:
    HelperRun(SearchContext &ctx, const SearchLimits &limits, int side, const Position &root, const ScoredMove *list)
        : pool_(limits.threads > 1 ? ctx.helpers : nullptr) {
        if (pool_ == nullptr) {
            // The helpers of an earlier search on more threads count no longer.
            if (ctx.helpers != nullptr) ctx.helpers->clear();
            return;
        }
        auto job = std::make_unique<HelperStart>();
        job->side = side;
        job->root = root;
        std::memcpy(job->list, list, sizeof job->list);
        job->repetitions = ctx.repetitions.table();
        job->depth = limits.depth;
        job->drawScore = limits.drawScore;
        job->nodeLimit = ctx.nodeLimit;
        job->mainSearch = &ctx;
        job->mainStops = &ctx.stops;
        job->table = ctx.table;
        job->pawnTable = ctx.eval.pawnTable;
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

SearchResult searchBestMove(SearchContext &ctx, const SearchLimits &limits, int side, const Position &root,
                            const MoveList &moves, SearchReporter &reporter) {
    RootSearch s{ctx, limits, side, root, {}, &reporter};
    std::memcpy(s.list, moves, sizeof s.list);
    ScoredMove *const list = s.list;
    if (!prepareSearch(s)) {
        SearchResult failed = resultOf(s, -INFINITE_SCORE, limits.depth);
        failed.ponder = NO_MOVE;
        return failed;
    }
    HelperRun helpers(ctx, limits, side, s.root, list);
    const int searchable =
        static_cast<int>(std::count_if(list, list + s.total, [](ScoredMove entry) { return !isMarkedIllegal(entry); }));
    s.lineCount = std::clamp(std::min(limits.multiPv, searchable), 1, MAX_MOVES);
    std::vector<RankedLine> lines(static_cast<size_t>(s.lineCount));
    LinesHeldBack heldBack(reporter);
    s.linesShown = &reporter;
    if (s.lineCount > 1) s.reporter = &heldBack;
    // The deepening starts at two plies; a limit below that is met by one iteration of one ply, so
    // that no line goes deeper than the limit.
    int score = 0, depth = limits.depth < 2 ? 1 : 2;
    int previous = limits.previousScore;
    while (ctx.stopsDeferred || ctx.stops.abort.load() == 0) {
        // A mate ends the iterations, unless a shorter one is asked for.
        if (depth >= ctx.maxIterations || (isMateScore(score) && limits.mateMoves == 0)) break;
        if (s.singleReply && depth > 2 && static_cast<int64_t>(elapsedMs(ctx)) >= s.singleReplyMs) break;
        Iteration it{depth, previous};
        it.aspiration = s.lineCount == 1;
        const bool searched = searchIteration(s, it);
        const bool ordered = s.lineCount > 1 && searchFurtherLines(s, it, lines);
        score = it.score;
        if (!searched) break;
        if (it.hasResult) {
            ctx.time.firstIterationPending.store(0);
            if (!ordered) sortRootMoves(list);
            if (shouldStop(ctx.time, score - previous, depth, s.record) || depth >= limits.depth ||
                (limits.mateMoves > 0 && matesWithin(score, limits.mateMoves)))
                ctx.stops.abort.exchange(1);
            ctx.time.scoreDropping.store(0);
            previous = score;
            ++depth;
            if (ctx.stops.abort.load() == 0) ctx.table->seedPvMoves(side, s.root, s.searchLine);
        }
    }
    helpers.stop();
    return finishSearch(s, depth);
}
