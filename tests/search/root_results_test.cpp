// The driver's result when a stop falls into the re-search of a root move that beat the best
// score only in its null-window search: the move, score and line stay those last confirmed.
#include "search/node_search.h"
#include "search/principal_variation.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

class RootResultsTest : public SearchTest {};

// Watches the root searches: remembers the first move's result of each iteration and raises the
// stop as soon as a later move fails high in its null window from depth 4 on.
struct StopOnFailHigh {
    static inline Move confirmedMove = 0, boundMove = 0;
    static inline int confirmedScore = 0, boundScore = 0;
    static void observe(int depth, Move move, int flags, int alpha, int beta, int score) {
        if (boundMove != 0) return;
        if (flags & FIRST_MOVE) {
            if (score > alpha && score < beta) {
                confirmedMove = move;
                confirmedScore = score;
            }
        } else if (depth >= 4 && beta == alpha + 1 && score > alpha) {
            boundMove = move;
            boundScore = score;
            abortSearch.store(1);
        }
    }
};

TEST_F(RootResultsTest, AStopDuringTheReSearchKeepsTheConfirmedMove) {
    setUp("2r3k1/1q1nbppp/r3p3/3pP3/pPpP4/P1Q2N2/2RN1PPP/2R4K b - - 0 23");
    context->rootObserver = StopOnFailHigh::observe;
    const int score = searchToDepth(12);
    context->rootObserver = nullptr;
    ASSERT_NE(StopOnFailHigh::boundMove, 0) << "no later move failed high";
    ASSERT_NE(StopOnFailHigh::boundMove, StopOnFailHigh::confirmedMove);
    EXPECT_EQ(score, StopOnFailHigh::confirmedScore) << "not the bound " << StopOnFailHigh::boundScore;
    EXPECT_EQ(moveText(bestMove()), moveText(StopOnFailHigh::confirmedMove));
    EXPECT_EQ(moveScore(g.legalMoves[0]), score);
    EXPECT_EQ(moveText(pv.principal[0]), moveText(StopOnFailHigh::confirmedMove));
    EXPECT_EQ(moveText(pv.display[0]), moveText(StopOnFailHigh::confirmedMove));
}

}  // namespace
