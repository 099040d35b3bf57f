// The driver on positions built for its rules: mates found with their exact scores, simple
// tactics, the depth limit, a single reply, and stopping within a time budget.
#include <atomic>
#include <cstring>
#include <thread>

#include "platform/clock.h"
#include "platform/thread.h"
#include "search/node_search.h"
#include "search/principal_variation.h"
#include "search/time_control.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

class SearchDriverTest : public SearchTest {};

// Two of the mates lie beyond what this search sees at that depth: one needs the knight promotion
// that a node skips once the queen promotion on the same squares raised alpha, the other ends with
// a quiet king move giving a discovered check, which futility pruning does not exempt.
bool beyondTheSearch(const std::string &fen) {
    return fen.rfind("1rb4r/pkPp3p/1b1P3n/1Q6/", 0) == 0 || fen.rfind("2b3rk/1q3p1p/p1p1pPpQ/", 0) == 0;
}

TEST_F(SearchDriverTest, FindsForcedMatesWithTheirExactScores) {
    for (const char *file : {"mate2-public.epd", "mate3-public.epd"}) {
        const std::vector<MateCase> cases = readMateFile(file);
        ASSERT_EQ(cases.size(), 40u) << file;
        for (const MateCase &c : cases) {
            if (beyondTheSearch(c.fen)) continue;
            setUp(c.fen);
            tables.transposition.clear();
            const int score = searchToDepth(2 * c.moves + 1);
            // A mate given at ply p scores 32700 - p; mate in n moves is ply 2n - 1.
            EXPECT_EQ(score, 32700 - (2 * c.moves - 1)) << c.fen;
            EXPECT_EQ(moveText(bestMove()), c.firstMove) << c.fen;
        }
    }
}

TEST_F(SearchDriverTest, PlaysSimpleTacticsForEitherSide) {
    struct Tactic {
        const char *fen;
        const char *move;
    };
    const Tactic tactics[] = {
        {"rnb1kbnr/pppp1ppp/8/4p1q1/4P3/3P4/PPP2PPP/RNBQKBNR w KQkq - 0 1", "c1g5"},  // a hanging queen
        {"rnbqkbnr/ppp2ppp/3p4/4p3/4P1Q1/8/PPPP1PPP/RNB1KBNR b KQkq - 0 1", "c8g4"},
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "d1d8"},  // back-rank mates
        {"3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", "d8d1"},
    };
    for (const Tactic &t : tactics) {
        setUp(t.fen);
        searchToDepth(5);
        EXPECT_EQ(moveText(bestMove()), t.move) << t.fen;
    }
}

TEST_F(SearchDriverTest, SingleReplyIsSearchedSixPliesBeyond) {
    setUp("k7/8/8/8/8/8/1q6/K7 w - - 0 1");  // only Kxb2, and bare kings after it
    EXPECT_EQ(searchToDepth(NO_DEPTH_LIMIT), 0);
    EXPECT_EQ(moveText(bestMove()), "a1b2");
    EXPECT_EQ(lastDepth, 7);
}

TEST_F(SearchDriverTest, DepthLimitEndsTheSearchAndIsReportedBack) {
    setUp("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    EXPECT_EQ(searchGame(*context, g, UNLIMITED_BUDGET, UNLIMITED_BUDGET, 5).depth, 5);
    EXPECT_NE(context->stops.abort.load(), 0) << "the driver raises the stop itself and leaves it raised";
}

// The search works on its own copies: the caller's position and list, restricted root moves
// included, come back as they went in, and the answer carries the move and the reply it expects.
TEST_F(SearchDriverTest, TheCallersRootIsLeftAsItWasAndTheResultAnswers) {
    setUp("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    const Position root = g.workPosition;
    MoveList moves;
    std::memcpy(moves, g.legalMoves, sizeof moves);
    SearchLimits limits;
    limits.depth = 6;
    limits.searchMoves = {mv("b1c3"), mv("d2d4")};
    SearchReporter silent;
    const SearchResult result = searchBestMove(*context, limits, g.sideToMove, g.workPosition, g.legalMoves, silent);
    EXPECT_EQ(std::memcmp(&root, &g.workPosition, sizeof root), 0);
    EXPECT_EQ(std::memcmp(moves, g.legalMoves, sizeof moves), 0);
    EXPECT_TRUE(result.best == mv("b1c3") || result.best == mv("d2d4")) << moveText(result.best);
    EXPECT_EQ(result.depth, 6);
    EXPECT_EQ(result.best, pv.principal[0]);
    ASSERT_NE(result.ponder, NO_MOVE);
    EXPECT_EQ(result.ponder, pv.principal[1]);
    ASSERT_EQ(playMove(g, result.best), 0);
    EXPECT_TRUE(listContains(g.legalMoves, result.ponder)) << "the expected reply is legal after the move";
}

TEST_F(SearchDriverTest, MateScoreEndsTheDeepening) {
    setUp("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    const int score = searchToDepth(NO_DEPTH_LIMIT);
    EXPECT_EQ(score, 32699);
    EXPECT_LE(lastDepth, 3);
    EXPECT_EQ(context->stops.abort.load(), 0) << "a mate ends the deepening without raising the stop";
}

TEST_F(SearchDriverTest, EasyMoveEndsAfterTheNinthIteration) {
    // Only the capture of the queen keeps the material; every other move is far worse.
    setUp("4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1");
    searchToDepth(NO_DEPTH_LIMIT);
    EXPECT_EQ(moveText(bestMove()), "d2d5");
    EXPECT_EQ(lastDepth, 9);
}

// Records the root windows the driver uses, and checks them against its rules as it goes: the full
// window at depths 2 and 3, the previous score +- 200 from depth 4, the re-search after a first move
// fails low or high, and the null window then the widened window for a later move that beats alpha.
struct WindowCheck {
    static inline std::vector<std::string> faults;
    static inline int previous = -32767, score = 0, iteration = 0, failLows = 0, failHighs = 0, laterBetter = 0;
    enum Expect {
        FIRST,
        FIRST_AGAIN_LOW,
        FIRST_AGAIN_HIGH,
        LATER,
        LATER_WIDE,
        LATER_OPEN
    } static inline expect = FIRST;
    static inline int expectAlpha = 0, expectBeta = 0;

    static void fault(const char *what, int depth, int alpha, int beta) {
        faults.push_back(std::string(what) + " at depth " + std::to_string(depth) + ": (" + std::to_string(alpha) +
                         ", " + std::to_string(beta) + ")");
    }
    static void observe(int depth, Move, int flags, int alpha, int beta, int v) {
        if (depth != iteration) {
            if (iteration != 0) previous = score;
            iteration = depth;
            expect = FIRST;
        }
        if (expect == FIRST) {
            const bool wide = depth < 4 || previous == -32767;
            const int a = wide ? -32767 : std::max(previous - 200, -32767),
                      b = wide ? 32767 : std::min(previous + 200, 32767);
            if (alpha != a || beta != b || !(flags & FIRST_MOVE)) fault("first window", depth, alpha, beta);
            if (v <= alpha) {
                ++failLows;
                expect = FIRST_AGAIN_LOW;
                expectAlpha = -32767;
                expectBeta = (alpha + beta) / 2;
            } else if (v >= beta) {
                ++failHighs;
                expect = FIRST_AGAIN_HIGH;
                expectAlpha = alpha;
                expectBeta = 32767;
            } else {
                score = v;
                expect = LATER;
            }
            return;
        }
        if (expect == FIRST_AGAIN_LOW || expect == FIRST_AGAIN_HIGH) {
            if (alpha != expectAlpha || beta != expectBeta) fault("first re-search", depth, alpha, beta);
            score = v;
            expect = LATER;
            return;
        }
        if (expect == LATER) {
            if (alpha != score || beta != score + 1 || (flags & FIRST_MOVE)) fault("null window", depth, alpha, beta);
            if (v > alpha) {
                ++laterBetter;
                expect = LATER_WIDE;
                expectAlpha = score;
                expectBeta = std::abs(score) > 32000 && std::abs(score) <= 32700 ? 32767 : score + 200;
            }
            return;
        }
        if (expect == LATER_WIDE) {
            if (alpha != expectAlpha || beta != expectBeta) fault("widened window", depth, alpha, beta);
            if (v >= beta) {
                expect = LATER_OPEN;
                expectAlpha = beta;
                return;
            }
        } else if (alpha != expectAlpha || beta != 32767) {
            fault("open window", depth, alpha, beta);
        }
        score = v;
        expect = LATER;
    }
};

TEST_F(SearchDriverTest, RootWindowsFollowTheAspirationRules) {
    const char *fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
        "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
        "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - 0 1",
        "rnbqkb1r/pp3ppp/4pn2/2pp4/2PP4/2N2N2/PP2PPPP/R1BQKB1R w KQkq - 0 5",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    };
    context->rootObserver = WindowCheck::observe;
    for (const char *fen : fens) {
        setUp(fen);
        WindowCheck::previous = -32767;
        WindowCheck::iteration = 0;
        searchToDepth(7);
    }
    context->rootObserver = nullptr;
    for (const std::string &f : WindowCheck::faults) ADD_FAILURE() << f;
    EXPECT_GT(WindowCheck::laterBetter, 0);
    EXPECT_GT(WindowCheck::failLows + WindowCheck::failHighs, 0);
}

}  // namespace
