// Helper searches beside the main one: they run while it does and end with it, their nodes count
// in its figures, and one thread searches exactly as a context without helpers.
#include "search/helper_pool.h"

#include <chrono>
#include <thread>
#include <vector>

#include "search/search_progress.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

class HelperPoolTest : public SearchTest {
protected:
    HelperPool pool;

    SearchResult search(int threads, int depth, SearchReporter *reporter = nullptr) {
        copyRepetitionTable(context->repetitions.table(), g.repetitions->table());
        context->stops.abort.store(0);
        SearchLimits limits;
        limits.depth = depth;
        limits.threads = threads;
        SearchReporter silent;
        lastResult = searchBestMove(*context, limits, g.sideToMove, g.workPosition, g.legalMoves,
                                    reporter != nullptr ? *reporter : silent);
        context->stops.abort.store(0);
        return lastResult;
    }
};

const char *const MIDDLE_GAME = "r1bq1rk1/pp1nbppp/2p1p3/3n2B1/2BP4/2N1PN2/PP3PPP/2RQK2R w K - 1 10";

TEST_F(HelperPoolTest, OneThreadSearchesAsAContextWithoutHelpers) {
    setUp(MIDDLE_GAME);
    search(1, 7);
    const uint64_t alone = context->nodeCount.load();
    const Move move = bestMove();
    context->helpers = &pool;
    tables.transposition.clear();
    tables.pawns.clear();
    setUp(MIDDLE_GAME);
    search(1, 7);
    EXPECT_EQ(context->nodeCount.load(), alone);
    EXPECT_EQ(bestMove(), move);
    EXPECT_EQ(pool.count(), 0);
    EXPECT_EQ(searchNodes(*context), alone);
}

TEST_F(HelperPoolTest, HelpersRunWithTheSearchAndEndWithIt) {
    context->helpers = &pool;
    setUp(MIDDLE_GAME);
    const SearchResult result = search(4, 8);
    EXPECT_EQ(result.depth, 8);
    EXPECT_EQ(pool.count(), 3);
    const uint64_t helperNodes = pool.nodes();
    EXPECT_GT(helperNodes, 0u);
    EXPECT_EQ(searchNodes(*context), context->nodeCount.load() + helperNodes);
    EXPECT_FALSE(isMarkedIllegal(result.best));
    EXPECT_TRUE(listContains(g.legalMoves, bestMove()));
    // Stopped and waited for: nothing searches any more.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(pool.nodes(), helperNodes);

    // The helpers' entries in the shared table never lead the main search astray.
    const struct {
        const char *fen;
        const char *move;
    } mates[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8"},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "h5f7"},
    };
    for (const auto &m : mates) {
        setUp(m.fen);
        const SearchResult mate = search(4, 6);
        EXPECT_EQ(moveText(bestMove()), m.move) << m.fen;
        EXPECT_GT(mate.score, MATE_RANGE) << m.fen;
    }
}

// Helpers pass over depths; the main search does not: its iterations rise one by one and end at
// the depth limit, never beyond it.
TEST_F(HelperPoolTest, MainIterationsRiseToTheDepthLimit) {
    struct Depths : SearchReporter {
        std::vector<int> started;
        void iterationStarted(int depth) override {
            if (started.empty() || started.back() != depth) started.push_back(depth);
        }
    };
    context->helpers = &pool;
    for (int threads : {2, 8}) {
        tables.transposition.clear();
        setUp(MIDDLE_GAME);
        Depths depths;
        const SearchResult result = search(threads, 9, &depths);
        EXPECT_EQ(result.depth, 9) << threads;
        ASSERT_FALSE(depths.started.empty());
        EXPECT_EQ(depths.started.back(), 9) << threads;
        for (size_t i = 1; i < depths.started.size(); ++i) EXPECT_EQ(depths.started[i], depths.started[i - 1] + 1);
    }
}

}  // namespace
