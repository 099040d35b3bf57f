#include "eval/pawnless_ending.h"

#include "eval_fixture.h"
#include "frontend/shared_flags.h"

using namespace evaltest;

namespace {

class PawnlessEndingTest : public EvalTest {};

}  // namespace

// The draw value is meant for the side searching at the root.
TEST_F(PawnlessEndingTest, MaterialThatCannotWinIsADraw) {
    const char *draws[] = {
        "4k3/8/8/8/8/8/8/4K3 w - - 0 1",     "4k3/8/8/8/8/8/8/4KN2 w - - 0 1",  "4k3/8/8/8/8/8/8/4KB2 w - - 0 1",
        "4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", "4kn2/8/8/8/8/8/8/4KB2 w - - 0 1", "1n2k1n1/8/8/8/8/8/8/4K3 w - - 0 1",
    };
    for (const char *fen : draws) {
        setUp(fen);
        EXPECT_EQ(node.gameStage, 5) << fen;
        eval.tables.setRootDrawScore(WHITE, 400);
        EXPECT_EQ(evaluatePawnlessEnding(eval.board, eval.tables.whiteDrawScore, node), 400) << fen;
        eval.tables.setRootDrawScore(BLACK, 400);
        EXPECT_EQ(evaluatePawnlessEnding(eval.board, eval.tables.whiteDrawScore, node), -400) << fen;
    }
}

TEST_F(PawnlessEndingTest, MatingGradients) {
    struct {
        const char *fen;
        int expected;
    } cases[] = {
        // Rook: king distance and the lone king's distance from the edge.
        {"8/8/8/4k3/8/8/8/R3K3 w - - 0 1", 2200 - 4 - 2 * 3},
        {"8/8/8/8/8/8/2K4R/k7 w - - 0 1", 2200 - 2},
        // Two rooks: only the edge.
        {"8/8/8/4k3/8/8/8/R3K2R w - - 0 1", 4400 - 2 * 3},
        // Two bishops: the nearest corner of any colour.
        {"8/8/8/3k4/8/8/8/2B1KB2 w - - 0 1", 2880 - 4 - 2 * 3},
        // Bishop and knight drive to the corners of the bishop's colour: h1 and a8 for the
        // light-squared f1-bishop, a1 and h8 for the c1-bishop.
        {"8/8/8/3K4/8/8/8/1N3B1k w - - 0 1", 2880 - 4},
        {"8/8/8/3K4/8/8/8/kN3B2 w - - 0 1", 2880 - 4 - 2 * 7},
        {"8/8/8/3K4/8/8/8/k1B4N w - - 0 1", 2880 - 4},
        {"8/8/8/3k4/8/8/8/1n3b1K w - - 0 1", -2880 + 4},
        // Equal material, and a lead the gradient has no plan for.
        {"r3k3/8/8/8/8/8/8/R3K3 w - - 0 1", 0},
        {"1n2k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", 1440},
    };
    for (const auto &c : cases) {
        setUp(c.fen);
        EXPECT_EQ(evaluatePawnlessEnding(eval.board, eval.tables.whiteDrawScore, node), c.expected) << c.fen;
    }
}

// A promoted bishop lives in a pawn slot; the corners it mates in are those of its square's colour.
TEST_F(PawnlessEndingTest, PromotedBishopDrivesToTheCornersOfItsColour) {
    struct {
        const char *fen, *promotion;
        int expected;
    } cases[] = {
        // c8 and b1 are light squares: the lone king belongs in h1 or a8.
        {"8/2P5/8/3K4/8/8/8/1N5k w - - 0 1", "c7c8b", 2880 - 4},
        {"K7/8/8/8/3k4/8/1p6/6n1 b - - 0 1", "b2b1b", -2880 + 4},
        // b8 and a1 are dark: a1 or h8.
        {"8/1P6/8/3K4/8/8/8/1N5k w - - 0 1", "b7b8b", 2880 - 4 - 2 * 7},
        {"K7/8/8/8/3k4/8/p7/6n1 b - - 0 1", "a2a1b", -2880 + 4 + 2 * 7},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(readFen(g, c.fen), 0) << c.fen;
        char text[8];
        std::snprintf(text, sizeof text, "%s", c.promotion);
        ASSERT_EQ(playMove(g, parseMoveText(text, g.sideToMove)), 0) << c.promotion;
        node = putOnBoard(eval, g.workPosition);
        ASSERT_EQ(node.gameStage, 5) << c.fen;
        EXPECT_EQ(evaluatePawnlessEnding(eval.board, eval.tables.whiteDrawScore, node), c.expected)
            << c.fen << " " << c.promotion;
    }
}
