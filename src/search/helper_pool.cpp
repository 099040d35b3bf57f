#include "search/helper_pool.h"

#include <algorithm>
#include <cstdlib>

#include "board/draw_rules.h"
#include "eval/evaluation_preparation.h"
#include "search/node_search.h"
#include "search/ordering_tables.h"

namespace {

// The helpers spread over the depths: helper k works in blocks of SKIP_SIZE[k] iterations, searching
// one block and passing over the next, shifted by SKIP_PHASE[k]; at any moment about half of them
// search one ply deeper than the others, so that the table holds deeper results before the main
// search asks for them, instead of every thread searching the same depth side by side.
constexpr int SKIP_PATTERNS = 20;
constexpr int SKIP_SIZE[SKIP_PATTERNS] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
constexpr int SKIP_PHASE[SKIP_PATTERNS] = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6, 7};

bool skipsDepth(int index, int depth) {
    const int k = index % SKIP_PATTERNS;
    return ((depth + SKIP_PHASE[k]) / SKIP_SIZE[k]) % 2 != 0;
}

int firstDepth(int index) { return 3 + index % 2; }

bool isMateScore(int s) { return std::abs(s) > MATE_RANGE && std::abs(s) <= MATE_SCORE; }

// The helper's iterations: each root move in turn, the first with an open window and the others with
// a null window around the best so far, searched again with an open one when they beat it. What a
// helper finds is only what it leaves in the shared table; its scores order its own next iteration.
void iterate(SearchContext &ctx, const HelperStart &job, int index) {
    Position root = job.root;
    struct Entry {
        Move move;
        int score;
    } moves[MAX_MOVES];
    int count = 0;
    for (int i = 0; i < MAX_MOVES - 1 && !isListEnd(job.list[i]); ++i)
        if (!isMarkedIllegal(job.list[i])) moves[count++] = Entry{job.list[i].move, 0};
    if (count == 0) return;
    // The main search's weights, which stay as they are while it runs.
    ctx.eval.weights = job.mainSearch != nullptr ? job.mainSearch->eval.weights : BUILTIN_WEIGHTS;
    prepareEvaluation(ctx.eval, root);
    ctx.eval.tables.setRootDrawScore(job.side, job.drawScore);
    clearOrderingTables(ctx.ordering);
    ctx.rootMaterial = root.materialBalance;
    ctx.deepestPly = 0;
    ctx.stopsDeferred = false;
    root.searchPly = 0;
    for (int depth = firstDepth(index); depth < ctx.maxIterations && depth <= job.depth; ++depth) {
        // The last depth is always searched, so that a depth limit ends every helper's work there.
        if (depth < job.depth && skipsDepth(index, depth)) continue;
        ctx.iterationDepth.store(depth);
        ctx.extensionPlyLimit = extensionPlyLimitFor(depth);
        int best = -INFINITE_SCORE;
        for (int i = 0; i < count; ++i) {
            const Move move = moves[i].move;
            int v;
            if (i == 0) {
                v = -searchAfterRootMove(ctx, job.side, move, FIRST_MOVE, depth - 1, -INFINITE_SCORE, INFINITE_SCORE,
                                         root);
            } else {
                v = -searchAfterRootMove(ctx, job.side, move, 0, depth - 1, -best - 1, -best, root);
                if (v > best)
                    v = -searchAfterRootMove(ctx, job.side, move, FIRST_MOVE, depth - 1, -INFINITE_SCORE, -best, root);
            }
            moves[i].score = v;
            best = std::max(best, v);
        }
        std::stable_sort(moves, moves + count, [](const Entry &a, const Entry &b) { return a.score > b.score; });
        if (isMateScore(best)) break;
    }
}

}  // namespace

struct HelperPool::Helper {
    HelperPool *pool = nullptr;
    int index = 0;  // 0 for the first helper
    SearchContext ctx;
    JoinableThread thread;
};

HelperPool::HelperPool() = default;

HelperPool::~HelperPool() { stop(); }

int HelperPool::start(int count, const HelperStart &job) {
    stop();
    if (count > MAX_HELPERS) count = MAX_HELPERS;
    job_ = job;
    count_.store(0, std::memory_order_release);
    int started = 0;
    for (int i = 0; i < count; ++i) {
        if (!helpers_[i]) {
            helpers_[i] = std::make_unique<Helper>();
            helpers_[i]->pool = this;
            helpers_[i]->index = i;
        }
        Helper &h = *helpers_[i];
        h.ctx.nodeCount.store(0);
        h.ctx.stops.abort.store(0);
        h.ctx.mainStops = job.mainStops != nullptr ? job.mainStops : &h.ctx.stops;
        h.ctx.helperSearch = true;
        h.ctx.table = job.table;
        h.ctx.eval.pawnTable = job.pawnTable;
        h.ctx.nodeLimit = job.mainSearch != nullptr ? job.nodeLimit : UINT64_MAX;
        h.ctx.mainSearch = job.mainSearch != nullptr ? job.mainSearch : &h.ctx;
        if (job.repetitions != nullptr) copyRepetitionTable(h.ctx.repetitions.table(), job.repetitions);
        // The helper is counted before it runs: were it counted only once started, a main search
        // held up before counting it would leave its nodes out of every look at the node limit.
        count_.store(i + 1, std::memory_order_release);
        if (!h.thread.start(run, &h, TORVANE_ENGINE_STACK)) {
            count_.store(i, std::memory_order_release);
            break;
        }
        started = i + 1;
    }
    return started;
}

void HelperPool::stop() {
    const int n = count_.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) helpers_[i]->ctx.stops.abort.store(1);
    for (int i = 0; i < n; ++i) helpers_[i]->thread.join();
}

void HelperPool::clear() {
    stop();
    count_.store(0, std::memory_order_release);
}

uint64_t HelperPool::nodes() const {
    uint64_t total = 0;
    const int n = count_.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) total += helpers_[i]->ctx.nodeCount.load(std::memory_order_relaxed);
    return total;
}

void HelperPool::run(void *raw) {
    Helper &h = *static_cast<Helper *>(raw);
    HelperPool &pool = *h.pool;
    // A helper done before the main search has nothing more to add: it returns, and the pool's stop
    // joins it with the others.
    try {
        iterate(h.ctx, pool.job_, h.index);
    } catch (const SearchAborted &) {}
}
