// Searches on separate contexts: a context carries everything of a search but the shared tables,
// so two contexts used one after the other answer as one context used twice.
#include <memory>

#include "eval/pawn_hash_table.h"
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
        loadWorkPosition(g);
        copyRepetitionTable();
        clearTranspositionTable();
        clearPawnHashTable();
        abortSearch.store(0);
        SearchLimits limits;
        limits.depth = depth;
        SearchReporter silent;
        const SearchResult r = searchRoot(context, limits, g.sideToMove, g.workPosition, g.legalMoves, silent);
        abortSearch.store(0);
        return Answer{r.score, r.depth, g.legalMoves[0] & 0xFFFF, context.nodeCount.load()};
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

}  // namespace
