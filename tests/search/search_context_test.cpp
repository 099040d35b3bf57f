// Searches on separate contexts: a context carries everything of a search but the shared tables,
// so two contexts used one after the other answer as one context used twice.
#include <algorithm>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "eval/evaluation_preparation.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

class SearchContextTest : public SearchTest {
protected:
    struct Answer {
        int score;
        int depth;
        Move move;
        uint64_t nodes;
        bool operator==(const Answer &) const = default;
    };
    Answer searchOn(SearchContext &context, const char *fen, int depth) {
        setUp(fen);
        copyRepetitionTable(context.repetitions.table(), g.repetitions->table());
        attachTables(tables, context);
        clearTables(tables);
        context.stops.abort.store(0);
        SearchLimits limits;
        limits.depth = depth;
        SearchReporter silent;
        const SearchResult r = searchBestMove(context, limits, g.sideToMove, g.workPosition, g.legalMoves, silent);
        context.stops.abort.store(0);
        return Answer{r.score, r.depth, r.best, context.nodeCount.load()};
    }

    // A root as the driver starts from it, taken from the game so that no thread needs one.
    struct Root {
        Position position;
        int side;
        std::vector<ScoredMove> moves;
    };
    Root rootOf(const char *fen) {
        setUp(fen);
        ScoredMove *end = std::find(std::begin(g.legalMoves), std::end(g.legalMoves), ScoredMove{});
        return Root{g.workPosition, g.sideToMove, std::vector<ScoredMove>(std::begin(g.legalMoves), end + 1)};
    }
    // The root's quiescence pass on the context: every root move scored, the list sorted, and the
    // nodes it took.
    struct Pass {
        std::vector<ScoredMove> moves;
        uint64_t nodes;
        bool operator==(const Pass &) const = default;
    };
    static Pass quiescencePass(SearchContext &context, const Root &start) {
        Position root = start.position;
        computeKeys(root);
        prepareEvaluation(context.eval, root);
        context.eval.tables.setRootDrawScore(start.side, 0);
        context.rootMaterial = root.materialBalance;
        root.searchPly = 0;
        context.nodeCount.store(0);
        Pass pass{start.moves, 0};
        orderRootMoves(context, start.side, pass.moves.data(), root);
        pass.nodes = context.nodeCount.load();
        return pass;
    }
};

TEST_F(SearchContextTest, TwoContextsAnswerAsOneContextTwice) {
    const char *first = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
    const char *second = "8/5pk1/6p1/8/3R4/6P1/5PK1/3r4 b - - 0 1";
    auto one = std::make_unique<SearchContext>();
    auto other = std::make_unique<SearchContext>();
    const Answer a1 = searchOn(*one, first, 7);
    const Answer a2 = searchOn(*one, second, 8);
    const Answer b1 = searchOn(*other, first, 7);
    const Answer b2 = searchOn(*one, second, 8);
    EXPECT_EQ(a1, b1);
    EXPECT_EQ(a2, b2);
    EXPECT_GT(a1.nodes, 1000u);
    // The second context after a search of another position still answers as a fresh one.
    const Answer c1 = searchOn(*other, second, 8);
    EXPECT_EQ(c1, a2);
}

// Two searches at the same time, each on its own thread and context. The transposition table is a
// single table that every search shares, so two full-width searches at once would meet each
// other's entries and their node counts could not be compared. The root's quiescence pass reads no
// table entry (its nodes evaluate, generate, play and take back on the context's board, under the
// context's root tables and evaluation cache), and without a pawn table it depends on
// nothing a second search could change: run at once, two passes must answer exactly as the same
// passes run one after the other.
TEST_F(SearchContextTest, QuiescencePassesOnTwoThreadsAtOnceAnswerAsOneAfterTheOther) {
    const std::vector<Root> firstRoots = {
        rootOf("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"),
        rootOf("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"),
        rootOf("8/5pk1/6p1/8/3R4/6P1/5PK1/3r4 b - - 0 1"),
    };
    const std::vector<Root> secondRoots = {
        rootOf("2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1"),
        rootOf("r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - 0 1"),
        rootOf("8/8/4k3/3p4/3P1K2/8/6N1/8 b - - 0 1"),
    };
    // Every root a few times over, so that the two threads overlap whatever their speeds.
    constexpr int ROUNDS = 4;
    auto passesOf = [](SearchContext &context, const std::vector<Root> &roots) {
        std::vector<Pass> passes;
        for (int round = 0; round < ROUNDS; ++round)
            for (const Root &root : roots) passes.push_back(quiescencePass(context, root));
        return passes;
    };

    // Contexts on the shared transposition table (whose slots the nodes only fetch early) and
    // without a pawn table.
    auto contextOf = [this] {
        auto context = std::make_unique<SearchContext>();
        context->table = &tables.transposition;
        return context;
    };
    auto firstAlone = contextOf();
    auto secondAlone = contextOf();
    const std::vector<Pass> firstExpected = passesOf(*firstAlone, firstRoots);
    const std::vector<Pass> secondExpected = passesOf(*secondAlone, secondRoots);

    auto firstContext = contextOf();
    auto secondContext = contextOf();
    std::vector<Pass> firstSeen, secondSeen;
    std::thread firstThread([&] { firstSeen = passesOf(*firstContext, firstRoots); });
    std::thread secondThread([&] { secondSeen = passesOf(*secondContext, secondRoots); });
    firstThread.join();
    secondThread.join();

    EXPECT_TRUE(firstSeen == firstExpected);
    EXPECT_TRUE(secondSeen == secondExpected);
    for (const Pass &pass : firstExpected) EXPECT_GT(pass.nodes, 20u);
    // The best move of the pass stands first, scored.
    EXPECT_NE(firstExpected[0].moves[0].move, NO_MOVE);
}

}  // namespace
