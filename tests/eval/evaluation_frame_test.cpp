// The evaluation frame: stage, rounding and the terms that belong to no larger group, each checked
// in the sum it feeds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "board/game.h"
#include "board/position.h"
#include "eval/evaluation.h"
#include "eval/evaluation_preparation.h"
#include "eval/evaluation_state.h"
#include "eval/search_board.h"
#include "notation/fen.h"
#include "support/chess_terms.h"

namespace {

// Checks the outer parts of the evaluation: how a node gets its stage, how the partial sums become
// a score for the side to move, and what single terms add to those sums. The term tests set up a
// position from FEN, call one function on zeroed sums and compare the sum it feeds, so no other
// term can blur the result. All tests work on one evaluation state and one node, which setUp
// refills. Its steps run in order: keys, root preparation, search board, node, and the stage last,
// since it is worked out from the node.
class FrameTest : public ::testing::Test {
protected:
    Game g;
    NodeState node{};
    std::unique_ptr<EvaluationState> ownedState = std::make_unique<EvaluationState>();
    // A reference into ownedState, so it has to be declared after it: members are initialised in
    // the order of their declaration.
    EvaluationState &eval = *ownedState;
    void SetUp() override { constructGame(g); }
    void TearDown() override { destroyGame(g); }
    void setUp(const char *fen) {
        ASSERT_EQ(readFen(g, fen), 0) << fen;
        // A copy, so that computing the keys leaves the game's own position as it was read.
        Position p = g.workPosition;
        computeKeys(p);
        prepareEvaluation(eval, p);
        fillSearchBoard(eval.board, p);
        node = nodeStateOf(p);
        classifyStage(node);
    }
};

// Uses the position that constructGame leaves, without a FEN. A level score comes out as 1 and not
// 0, and it is 1 for either side rather than 1 and -1.
TEST_F(FrameTest, InitialPositionIsBalancedForEitherSide) {
    Position p = g.workPosition;
    computeKeys(p);
    prepareEvaluation(eval, p);
    fillSearchBoard(eval.board, p);
    node = nodeStateOf(p);
    EXPECT_EQ(evaluate(eval, 0, node), 1);
    EXPECT_EQ(node.gameStage, 0);
    EXPECT_EQ(evaluate(eval, 1, node), 1);
}

TEST_F(FrameTest, RoundingAndTurningToTheSideToMove) {
    struct Case {
        int total, stage, white, black;
    };
    // Below stage 5 the total is rounded down to a multiple of 8, or of 16 beyond 1600: -5 gives
    // -8, 1613 gives 1600 and -1603 gives -1616. A result of 0 becomes 1 for both sides, so it is
    // not negated for Black. Stage 5 leaves these totals unrounded, which is why the weighing
    // checks below use it.
    const Case cases[] = {
        {5, 2, 1, 1},
        {0, 2, 1, 1},
        {7, 2, 1, 1},
        {8, 2, 8, -8},
        {-5, 2, -8, 8},
        {1605, 2, 1600, -1600},
        {-1603, 2, -1616, 1616},
        {1600, 2, 1600, -1600},
        {1613, 2, 1600, -1600},
        {5, 5, 5, -5},
        {-1603, 5, -1603, 1603},
    };
    for (const Case &c : cases) {
        const EvaluationSums sums{c.total, 0, 0, 0, 0};
        EXPECT_EQ(finishEvaluation(sums, c.stage, 0), c.white) << c.total << " stage " << c.stage;
        EXPECT_EQ(finishEvaluation(sums, c.stage, 1), c.black) << c.total << " stage " << c.stage;
    }
    // The other sums weigh five quarters, truncated towards zero.
    EXPECT_EQ(finishEvaluation({0, 16, 16, 16, 16}, 5, 0), 80);
    // -3 * 5 / 4 is -3.75 and has to become -3; rounding down, as a shift would do, would give -4.
    EXPECT_EQ(finishEvaluation({0, -3, 0, 0, 0}, 5, 0), -3);
}

TEST_F(FrameTest, StagesOfTheNode) {
    setUp("4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1");
    EXPECT_EQ(node.gameStage, 4);
    setUp("4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1");
    EXPECT_EQ(node.gameStage, 5);
    // A queen and a rook each, 4400 + 2200, put the material exactly on the bound, so this case
    // fails if the comparison changes from below to not above.
    setUp("3qk3/pppr1ppp/8/8/8/8/PPPR1PPP/3QK3 w - - 0 1");
    EXPECT_EQ(node.nonPawnMaterial[WHITE], 6600);
    EXPECT_EQ(node.gameStage, 2) << "6600 is not below 6600, and there are fewer than 10 pieces";
}

// A term's effect on one partial sum for a position.
struct TermCase {
    const char *fen;
    // The common signature lets one loop run every term. Functions that take other arguments, such
    // as a passer's square, are wrapped in lambdas in the table.
    std::function<void(const SearchBoard &, const NodeState &, EvaluationSums &)> add;
    // Selects the one sum that is compared; what a term does to the others is not checked here.
    int EvaluationSums::*sum;
    // Seen from White whoever is to move, so a bonus for Black is negative.
    int expected;
    const char *what;
};

TEST_F(FrameTest, TermsOfTheFrame) {
    using S = EvaluationSums;
    // The early queen costs 12 for each of the 7 enemy pieces, 84 in all, and each rook on a file
    // without pawns earns 45. A passer square of 0 means none. Passer proximity is (5 * enemy king
    // distance - 2 * own king distance) times the ranks advanced: for e5 that is (15 - 8) * 4 =
    // 28, and for Black's e3, five ranks from its own back rank, (15 - 10) * 5 = 25, counted
    // negative.
    const TermCase cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/3Q4/PPP1PPPP/RNB1KBNR w - - 0 1", addEarlySorties, &S::placement, -84,
         "a white queen on d3 against Black's 7 pieces"},
        {"rnb1kbnr/pppppppp/8/8/3q4/8/PPPPPPPP/RNBQKBNR w - - 0 1", addEarlySorties, &S::placement, 84,
         "a black queen below the seventh rank"},
        {"1nbqkbnr/1ppppppp/8/8/8/8/1PPPPPP1/RNBQKBN1 w - - 0 1", addEarlySorties, &S::placement, 0, "rooks at home"},
        {"4k3/8/8/8/R7/8/1P6/4K3 w - - 0 1", addEarlySorties, &S::placement, 0, "a rook up on a file without pawns"},
        {"4k3/8/8/8/1R6/8/1P6/4K3 w - - 0 1", addEarlySorties, &S::placement, -100, "a rook up on a pawn file"},
        {"4k3/8/1p6/8/8/8/1P6/R3K2R w - - 0 1", addOpenFiles, &S::pattern, 90, "two rooks on files without pawns"},
        {"3qk2r/8/8/8/8/8/PPPPPPPP/4K3 w - - 0 1", addOpenFiles, &S::pattern, 0, "every file has a pawn"},
        {"3qk2r/p7/8/8/8/8/1PPPPPP1/4K3 w - - 0 1", addOpenFiles, &S::pattern, -45,
         "Black's h-rook; the queen's file holds a pawn"},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1",
         [](const SearchBoard &b, const NodeState &, S &s) { addConnectedRooks(b, s); }, &S::pattern, 0,
         "the king stands between the rooks"},
        {"4k3/8/8/8/8/8/8/R4RK1 w - - 0 1",
         [](const SearchBoard &b, const NodeState &, S &s) { addConnectedRooks(b, s); }, &S::pattern, 40, "connected"},
        {"r5r1/6k1/8/8/8/8/8/6K1 w - - 0 1",
         [](const SearchBoard &b, const NodeState &, S &s) { addConnectedRooks(b, s); }, &S::pattern, -40,
         "Black's rooks connected"},
        {"4k3/R6Q/8/8/8/8/8/4K2R w - - 0 1",
         [](const SearchBoard &b, const NodeState &, S &s) { addSeventhRank(b, s); }, &S::pattern, 100,
         "rook and queen on the seventh"},
        {"4k3/8/8/8/8/8/6q1/r3K3 w - - 0 1",
         [](const SearchBoard &b, const NodeState &, S &s) { addSeventhRank(b, s); }, &S::pattern, -100,
         "Black's heavy pieces on the first and second ranks"},
        {"2k5/4P3/8/8/8/8/8/4K3 w - - 0 1",
         [](const SearchBoard &b, const NodeState &, S &s) { addBlockedPasser(b, sq("e7"), 0, s); }, &S::pattern, 0,
         "a passer on the seventh with a free square"},
        {"4k3/1P6/8/8/8/8/8/1r2K3 w - - 0 1",
         [](const SearchBoard &b, const NodeState &, S &s) { addBlockedPasser(b, sq("b7"), 0, s); }, &S::pattern, 0,
         "b8 is empty"},
        {"1n2k3/1P6/8/8/8/8/8/4K3 w - - 0 1",
         [](const SearchBoard &b, const NodeState &, S &s) { addBlockedPasser(b, sq("b7"), 0, s); }, &S::pattern, -99,
         "a blocked passer on the seventh"},
        {"4k3/8/8/8/8/8/3p4/3NK3 w - - 0 1",
         [](const SearchBoard &b, const NodeState &, S &s) { addBlockedPasser(b, 0, sq("d2"), s); }, &S::pattern, 99,
         "Black's blocked passer on the second"},
        // Kings and passers in the endgame: White's passer e5, kings e1 and e8.
        {"4k3/8/8/4P3/8/8/8/4K3 w - - 0 1",
         [](const SearchBoard &b, const NodeState &, S &s) { addPasserProximity(b, sq("e5"), 0, s); }, &S::pattern,
         (5 * 3 - 2 * 4) * 4, "king distances to the passer"},
        {"4k3/8/8/8/8/4p3/8/7K w - - 0 1",
         [](const SearchBoard &b, const NodeState &, S &s) { addPasserProximity(b, 0, sq("e3"), s); }, &S::pattern,
         -(5 * 3 - 2 * 5) * 5, "Black's passer on e3"},
    };
    for (const TermCase &c : cases) {
        setUp(c.fen);
        // Fresh zeros for each case, because the terms add to the sums they are given.
        EvaluationSums sums{0, 0, 0, 0, 0};
        c.add(eval.board, node, sums);
        EXPECT_EQ(sums.*c.sum, c.expected) << c.what << ": " << c.fen;
    }
}

TEST_F(FrameTest, TradeBonusPaysTheSideAheadForExchanges) {
    setUp("r3k3/pppp4/8/8/8/8/PPPPP3/R3K3 w - - 0 1");
    // The root counts are set by hand, above the single rook each side still has, so that the node
    // looks as if pieces had been exchanged since the root. This has to follow setUp, which
    // prepares the tables anew.
    eval.tables.rootPieceCount[BLACK] = 3;
    eval.tables.rootPieceCount[WHITE] = 3;
    node.materialBalance = 400;
    // With White 400 ahead, a pawn score of -200 still leaves the bonus whole and -250 removes it,
    // so the limit lies between the two.
    for (const auto &[pawnScore, expected] : {std::pair{-150, 160}, {-200, 160}, {-250, 0}}) {
        EvaluationSums sums{0, 0, 0, 0, 0};
        addTradeBonus(eval.tables, node, pawnScore, sums);
        EXPECT_EQ(sums.pattern, expected) << pawnScore;
    }
    // The mirror case: Black is ahead by the same amount and the pawn score changes sign too, so
    // the bonus returns as -160.
    node.materialBalance = -400;
    EvaluationSums sums{0, 0, 0, 0, 0};
    addTradeBonus(eval.tables, node, 200, sums);
    EXPECT_EQ(sums.pattern, -160);
    // One unit below 400, the value of a pawn, there is no bonus at all, even with a level pawn
    // score.
    node.materialBalance = 399;
    sums = {0, 0, 0, 0, 0};
    addTradeBonus(eval.tables, node, 0, sums);
    EXPECT_EQ(sums.pattern, 0);
}

TEST_F(FrameTest, EndgameTerms) {
    struct Case {
        const char *fen;
        // The leading passers are handed in by the test rather than found on the board; 0 means
        // that side has none.
        int whitePasser, blackPasser, blackToMove;
        int base, pawns, pattern;
        const char *what;
    };
    // Colours of squares decide the first two rows: c1 and e1 are both dark, so the c1-bishop
    // guards the promotion square and earns 80, while the f1-bishop runs on light squares and
    // earns nothing. In the last row the passer on e6 is five ranks up, giving 600 * 5 = 3000, and
    // the 440 and 40 are the lone knight's costs from the third row, now charged to Black.
    const Case cases[] = {
        // Black's leading passer on e4 (an even file): the c1-bishop covers e1, the f1-bishop does not.
        // (A lone bishop against pawns also costs 640 there.)
        {"4k3/8/8/8/4p3/8/8/2B1K3 w - - 0 1", 0, sq("e4"), 0, -640, 0, 80, "c1-bishop against e1"},
        {"4k3/8/8/8/4p3/8/8/4KB2 w - - 0 1", 0, sq("e4"), 0, -640, 0, 0, "f1-bishop alone"},
        // A lone minor piece against pawns.
        {"4k3/4p3/8/8/8/8/8/4K1N1 w - - 0 1", 0, 0, 0, -440, 0, -40, "a lone knight, which also costs 40"},
        // A rook behind White's passer on e5, and Black's rook there too.
        {"4k3/8/8/4P3/8/8/4r3/R3K3 w - - 0 1", sq("e5"), 0, 0, -24, 0, 0, "Black's rook behind White's passer"},
        // The bishop pair and the knights.
        {"2b1kb2/p7/8/8/8/8/P7/1N2K1N1 w - - 0 1", 0, 0, 0, 0, 0, -80 - 75, "two knights, Black's bishop pair"},
        // A passer the lone knight cannot stop: e6 with Black's king far away and the knight on a1.
        {"8/8/4P3/8/8/8/k7/n3K3 w - - 0 1", sq("e6"), 0, 0, 440, 600 * 5, 40,
         "passer against a lone knight (and the lone knight against pawns)"},
    };
    for (const Case &c : cases) {
        setUp(c.fen);
        // Ties the table to the stage bounds: if they move, the test stops here instead of
        // reporting wrong sums.
        ASSERT_EQ(node.gameStage, 3) << c.fen;
        EvaluationSums sums{0, 0, 0, 0, 0};
        addEndgameTerms(eval.board, node, c.blackToMove, c.whitePasser, c.blackPasser, sums);
        // It matters which sum a term lands in, since the final weighing counts the first sum once
        // and the others at five quarters.
        EXPECT_EQ(sums.base, c.base) << c.what;
        EXPECT_EQ(sums.pawns, c.pawns) << c.what;
        EXPECT_EQ(sums.pattern, c.pattern) << c.what;
    }
}

}  // namespace
