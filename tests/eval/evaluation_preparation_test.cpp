// The figures and tables the evaluation prepares at each search root.
#include <gtest/gtest.h>

#include <memory>

#include "board/game.h"
#include "eval/evaluation.h"
#include "eval/evaluation_preparation.h"
#include "eval/evaluation_state.h"
#include "notation/fen.h"
#include "support/chess_terms.h"

namespace {

// Checks what prepareEvaluation leaves behind: derived figures in the position p, tables in
// eval.tables, and the root stage as its return value. The tables depend on the position prepared
// last, above all on where the kings stand, so expectations must be read after the matching
// prepare call.
class PreparationTest : public ::testing::Test {
protected:
    Game g;
    Position p{};
    std::unique_ptr<EvaluationState> ownedState = std::make_unique<EvaluationState>();
    EvaluationState &eval = *ownedState;
    void SetUp() override { constructGame(g); }
    void TearDown() override { destroyGame(g); }
    // A null fen keeps the position g already holds, which is the initial one straight after
    // SetUp. EXPECT is used because gtest's ASSERT macros need a function returning void, and this
    // one returns the stage.
    int prepare(const char *fen) {
        if (fen != nullptr) {
            EXPECT_EQ(readFen(g, fen), 0) << fen;
        }
        // Copied afresh on each call, so figures from an earlier preparation in the same test do
        // not linger in p.
        p = g.workPosition;
        return prepareEvaluation(eval, p);
    }
};

TEST_F(PreparationTest, InitialPosition) {
    EXPECT_EQ(prepare(nullptr), 0);
    EXPECT_EQ(p.materialBalance, 0);
    // One queen, two rooks and four minor pieces: 4400 + 2 * 2200 + 4 * 1440 = 14560. Kings and
    // pawns are left out, as they are from the piece count of 7.
    EXPECT_EQ(p.nonPawnMaterial[WHITE], 14560);
    EXPECT_EQ(p.nonPawnMaterial[BLACK], 14560);
    EXPECT_EQ(p.pieceCount[WHITE], 7);
    EXPECT_EQ(p.pawnCount[BLACK], 8);
    // One bit for each file holding a pawn; all eight set gives 255.
    EXPECT_EQ(p.pawnFiles[WHITE], 255);
    EXPECT_EQ(p.pawnFiles[BLACK], 255);
    EXPECT_EQ(p.placementScore, 0) << "the position and the tables are mirror images";
    EXPECT_EQ(eval.tables.rootKingSquare[BLACK], sq("e8"));
    EXPECT_EQ(eval.tables.rootPieceCount[WHITE], 7);
    EXPECT_EQ(p.pieceValue[1], 4400);
    EXPECT_EQ(p.pieceValue[EMPTY], 0);
    EXPECT_EQ(p.pieceKind[EMPTY], -1);
}

TEST_F(PreparationTest, PieceRowsDrawTowardsTheEnemyKing) {
    prepare(nullptr);  // Black's king on e8
    // The second part grows with nearness to the enemy king: 5 * (7 - distance). From e4 to e8 is
    // 4 steps, hence 5 * 3; from a1 it is 7, hence 0 before the corner cost.
    EXPECT_EQ(eval.tables.pieceSquareTable[WHITE][KNIGHT][sq("e4")], 30 + 5 * 3);
    EXPECT_EQ(eval.tables.pieceSquareTable[WHITE][KNIGHT][sq("a1")], 0 - 60)
        << "a knight in a near corner, stages 0..3";
    EXPECT_EQ(eval.tables.pieceSquareTable[WHITE][KNIGHT][sq("h8")], 5 * 4 - 99) << "far corners cost more";
    EXPECT_EQ(eval.tables.pieceSquareTable[BLACK][KNIGHT][sq("a8")], 0 - 60);
    // A rook on the seventh rank, d7, with Black's king on g8: base 10, distance 3.
    prepare("6k1/8/8/8/8/8/8/R3K3 w - - 0 1");
    // Rooks and queens gain 3 * (7 - distance): 3 * 4 = 12 from d7 to g8. The 70 is for the
    // seventh rank, which the queen shares at a quarter.
    EXPECT_EQ(eval.tables.pieceSquareTable[WHITE][ROOK][sq("d7")], 5 + 12 + 70);
    EXPECT_EQ(eval.tables.pieceSquareTable[WHITE][QUEEN][sq("d7")], (70 + 10) / 4 + 3 * 4);
    EXPECT_EQ(eval.tables.pieceSquareTable[WHITE][BISHOP][sq("e5")], 30 + 3 * 4);
    // White's king on e1 is one step from d2, and for Black the second rank earns the 70.
    EXPECT_EQ(eval.tables.pieceSquareTable[BLACK][ROOK][sq("d2")], 5 + 3 * (7 - 1) + 70)
        << "Black's rank term is mirrored";
    // e6 and e3 mirror each other across the middle of the board, so both colours must read the
    // same value from their own pawn row.
    EXPECT_EQ(eval.tables.pieceSquareTable[BLACK][BLACK_PAWN][sq("e6")],
              eval.tables.pieceSquareTable[WHITE][WHITE_PAWN][sq("e3")]);
    EXPECT_EQ(eval.tables.pieceSquareTable[BLACK][BLACK_PAWN][sq("e6")], 24);
    EXPECT_EQ(eval.tables.pieceSquareTable[WHITE][BLACK_PAWN][sq("e6")], 0) << "the other pawn row stays 0";
}

TEST_F(PreparationTest, KingsKeepNearThePawnsInTheEndgame) {
    // A king-and-pawn ending with pawns on the c- to e-files only.
    EXPECT_EQ(prepare("4k3/2p5/8/8/4P3/3P4/8/4K3 w - - 0 1"), 4);
    // With pawns on c, d and e, the king may stand on files b to f, one beyond the pawns on either
    // side. Files a, g and h read a flat -40 for both colours, so g4 here and f5 below mark the
    // border.
    for (const char *s : {"a1", "a8", "g4", "h8"}) {
        EXPECT_EQ(eval.tables.pieceSquareTable[WHITE][KING][sq(s)], -40) << s;
        EXPECT_EQ(eval.tables.pieceSquareTable[BLACK][KING][sq(s)], -40) << s;
    }
    for (const char *s : {"b1", "f5", "c4"}) EXPECT_NE(eval.tables.pieceSquareTable[WHITE][KING][sq(s)], -40) << s;
    // A pawnless position with few pieces is stage 5, which keeps the plain king rows.
    EXPECT_EQ(prepare("4k3/8/8/8/8/8/8/R3K2R w - - 0 1"), 5);
    EXPECT_NE(eval.tables.pieceSquareTable[WHITE][KING][sq("e4")], -40);
}

TEST_F(PreparationTest, StagesOfTheRoot) {
    struct Case {
        const char *fen;
        int stage;
    };
    // Neighbouring rows sit on either side of a limit. Replacing the queen by nothing more than a
    // second look at material, Q+R at 6600 stays in stage 2 while two rooks at 4400 fall to stage
    // 3. Without pawns, two knights or bare kings give stage 5 instead of 4.
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", 1},  // no castling rights left
        {"r3k2r/pppq1ppp/8/8/8/8/PPPQ1PPP/R3K2R w KQkq - 0 1", 2},     // fewer than 10 pieces
        {"3qk3/pppr1ppp/8/8/8/8/PPPR1PPP/3QK3 w - - 0 1", 2},          // Q+R each: 6600 is not below 6600
        {"3rk3/pppr1ppp/8/8/8/8/PPPR1PPP/3RK3 w - - 0 1", 3},
        {"4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1", 4},
        {"4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1", 5},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 5},
    };
    for (const Case &c : cases) EXPECT_EQ(prepare(c.fen), c.stage) << c.fen;
}

TEST_F(PreparationTest, PlacementSumIsWhitesTableMinusBlacks) {
    prepare("r3k3/8/8/8/8/8/8/4K1N1 w q - 0 1");
    // Built from the tables just prepared rather than from fixed numbers, so it tests the summing
    // and its signs, kings included, and survives a change of table values.
    const int expected =
        eval.tables.pieceSquareTable[WHITE][KING][sq("e1")] + eval.tables.pieceSquareTable[WHITE][KNIGHT][sq("g1")] -
        eval.tables.pieceSquareTable[BLACK][KING][sq("e8")] - eval.tables.pieceSquareTable[BLACK][ROOK][sq("a8")];
    EXPECT_EQ(p.placementScore, expected);
    // White's knight against Black's rook: 1440 - 2200 = -760, counted from White's side.
    EXPECT_EQ(p.materialBalance, 1440 - 2200);
    EXPECT_EQ(p.lastMove, 0);
}

}  // namespace
