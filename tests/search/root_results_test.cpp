// The driver's result when a stop falls into the re-searches of a root move that beat the best
// score in its null-window search: the move, score and line stay those last confirmed, until an
// open window has shown the move better.
#include "search/node_search.h"
#include "search/principal_variation.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

class RootResultsTest : public SearchTest {};

// Watches the root searches: remembers the first move's result of each iteration and raises the
// stop as soon as a later move fails high in its null window from depth 4 on.
struct StopOnFailHigh {
    static inline Move confirmedMove{}, boundMove{};
    static inline int confirmedScore = 0, boundScore = 0;
    static inline StopSignals *stops = nullptr;
    static void observe(int depth, Move move, int flags, int alpha, int beta, int score) {
        if (boundMove != NO_MOVE) return;
        if (flags & FIRST_MOVE) {
            if (score > alpha && score < beta) {
                confirmedMove = move;
                confirmedScore = score;
            }
        } else if (depth >= 4 && beta == alpha + 1 && score > alpha) {
            boundMove = move;
            boundScore = score;
            stops->abort.store(1);
        }
    }
};

TEST_F(RootResultsTest, AStopDuringTheReSearchKeepsTheConfirmedMove) {
    setUp("2r3k1/1q1nbppp/r3p3/3pP3/pPpP4/P1Q2N2/2RN1PPP/2R4K b - - 0 23");
    context->rootObserver = StopOnFailHigh::observe;
    StopOnFailHigh::stops = &context->stops;
    const int score = searchToDepth(12);
    context->rootObserver = nullptr;
    ASSERT_NE(StopOnFailHigh::boundMove, NO_MOVE) << "no later move failed high";
    ASSERT_NE(StopOnFailHigh::boundMove, StopOnFailHigh::confirmedMove);
    EXPECT_EQ(score, StopOnFailHigh::confirmedScore) << "not the bound " << StopOnFailHigh::boundScore;
    EXPECT_EQ(moveText(bestMove()), moveText(StopOnFailHigh::confirmedMove));
    EXPECT_EQ(lastResult.listedScore, score);
    EXPECT_EQ(moveText(pv.principal[0]), moveText(StopOnFailHigh::confirmedMove));
    EXPECT_EQ(moveText(pv.display[0]), moveText(StopOnFailHigh::confirmedMove));
}

// Raises the stop once a later move, after its null window, beats the best in the widened window
// (alpha, alpha + 200) as well: the last search, for its exact score, is then cut short.
struct StopBeforeTheLastSearch {
    static inline Move nullWindowMove{}, beatingMove{};
    static inline int lowerBound = 0;
    static inline StopSignals *stops = nullptr;
    static void observe(int depth, Move move, int flags, int alpha, int beta, int score) {
        if (beatingMove != NO_MOVE || depth < 4) return;
        if (!(flags & FIRST_MOVE) && beta == alpha + 1 && score > alpha)
            nullWindowMove = move;
        else if ((flags & FIRST_MOVE) && move == nullWindowMove && beta == alpha + 200 && score >= beta) {
            beatingMove = move;
            lowerBound = score;
            stops->abort.store(1);
        }
    }
};

TEST_F(RootResultsTest, AStopBeforeTheLastSearchPlaysTheMoveThatBeatTheBest) {
    const char *fens[] = {
        "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
        "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - 0 1",
        "rnbqkb1r/pp3ppp/4pn2/2pp4/2PP4/2N2N2/PP2PPPP/R1BQKB1R w KQkq - 0 5",
    };
    context->rootObserver = StopBeforeTheLastSearch::observe;
    StopBeforeTheLastSearch::stops = &context->stops;
    for (const char *fen : fens) {
        setUp(fen);
        tables.transposition.clear();
        StopBeforeTheLastSearch::nullWindowMove = NO_MOVE;
        const int score = searchToDepth(10);
        if (StopBeforeTheLastSearch::beatingMove == NO_MOVE) continue;
        context->rootObserver = nullptr;
        const Move move = StopBeforeTheLastSearch::beatingMove;
        EXPECT_EQ(score, StopBeforeTheLastSearch::lowerBound) << fen;
        EXPECT_EQ(moveText(bestMove()), moveText(move)) << fen;
        EXPECT_EQ(moveText(pv.principal[0]), moveText(move)) << fen;
        EXPECT_EQ(moveText(pv.display[0]), moveText(move)) << fen;
        return;
    }
    context->rootObserver = nullptr;
    FAIL() << "no later move beat the best in the widened window";
}

}  // namespace
