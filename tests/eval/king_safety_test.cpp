#include "eval/king_safety.h"

#include "eval_fixture.h"

using namespace evaltest;

namespace {

class KingSafetyTest : public EvalTest {};

}  // namespace

TEST_F(KingSafetyTest, InitialPositionScoresNothing) {
    setUp("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(castlingState(node), 0);
    EXPECT_EQ(queensAgainstKings(eval.board, node), 0);
    EXPECT_EQ(kingShelterAndAttack(eval.board, node), 0);
}

TEST_F(KingSafetyTest, CastlingStates) {
    setUp("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    struct {
        CastlingState kingside, queenside;
        int expected;
    } cases[] = {
        {CASTLING_POSSIBLE, CASTLING_POSSIBLE, 0}, {CASTLED, CASTLING_LOST, 150},
        {CASTLED, CASTLING_POSSIBLE, 150},         {CASTLING_LOST, CASTLED, 100},
        {CASTLING_LOST, CASTLING_POSSIBLE, -75},   {CASTLING_POSSIBLE, CASTLING_LOST, -50},
        {CASTLING_LOST, CASTLING_LOST, -125},
    };
    for (const auto &c : cases) {
        node.castleKingside[WHITE] = c.kingside;
        node.castleQueenside[WHITE] = c.queenside;
        node.castleKingside[BLACK] = node.castleQueenside[BLACK] = CASTLING_POSSIBLE;
        EXPECT_EQ(castlingState(node), c.expected) << c.kingside << " " << c.queenside;
        // The same states for Black count the other way.
        node.castleKingside[BLACK] = c.kingside;
        node.castleQueenside[BLACK] = c.queenside;
        EXPECT_EQ(castlingState(node), 0);
    }
}

TEST_F(KingSafetyTest, QueensAgainstKingsAndHeavyPieces) {
    // 12 x (3 + 4 - 7 - 4).
    setUp("4k3/8/8/3q4/8/8/8/Q3K3 w - - 0 1");
    EXPECT_EQ(queensAgainstKings(eval.board, node), -48);
    setUp("4k3/8/8/3q4/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(queensAgainstKings(eval.board, node), 0);

    // Queen and both rooks on the a-file count two at most; a defending pawn on the file, none.
    setUp("4k3/8/8/8/8/Q7/R7/R3K3 w - - 0 1");
    EXPECT_EQ(heavyPiecesOnFile(eval.board, WHITE, sq("a8"), node), 2);
    EXPECT_EQ(heavyPiecesOnFile(eval.board, WHITE, sq("b8"), node), 0);
    EXPECT_EQ(heavyPiecesOnFile(eval.board, BLACK, sq("a1"), node), 0);
    setUp("4k3/p7/8/8/8/Q7/R7/R3K3 w - - 0 1");
    EXPECT_EQ(heavyPiecesOnFile(eval.board, WHITE, sq("a8"), node), 0);
}

// White attacks Black's king; Black has too little material to attack White's. Positions where
// Black's king stands in check have Black to move.
TEST_F(KingSafetyTest, AttackOnTheKing) {
    struct {
        const char *fen;
        int expected;
    } cases[] = {
        // Open g-file with both rooks on it (100 + 2 x 80) and the empty g-file shelter (60).
        {"6k1/5p1p/8/8/8/8/6R1/3QK1R1 b - - 0 1", 260 + 60},
        // A black pawn anywhere on the g-file closes it; g7 and g6 are still bare.
        {"6k1/5p1p/8/6p1/8/8/6R1/3QK1R1 w - - 0 1", 60},
        // King on h8 is judged from g8, on a8 from b8: three open files with a rook on h (a), and
        // a bare shelter on its wing (castling inferred from where the king stands).
        {"7k/8/8/8/8/8/8/R2QK2R b - - 0 1", 100 + 80 + 160 + 180},
        {"k7/8/8/8/8/8/8/R2QK2R b - - 0 1", 100 + 80 + 160 + 180},
        // Knight g5 and queen h6 against a king on g8 with its h-rook on f8; with the rook on e8
        // instead the set-up does not count.
        {"5rk1/5p1p/7Q/6N1/8/8/8/R3K3 w - - 0 1", 100 + 60 + 100},
        {"4r1k1/5p1p/7Q/6N1/8/8/8/R3K3 w - - 0 1", 100 + 60},
        // Pawn storm rows count once each, however many pawns stand on their squares.
        {"6k1/5ppp/6PP/5P2/8/8/8/R2QK2R w - - 0 1", 39 + 26},
    };
    for (const auto &c : cases) {
        setUp(c.fen);
        EXPECT_EQ(kingShelterAndAttack(eval.board, node), c.expected) << c.fen;
    }
}

TEST_F(KingSafetyTest, AttackNeedsMaterialAndShelterNeedsRights) {
    setUp("6k1/5p1p/8/8/8/8/6R1/3QK1R1 b - - 0 1");
    node.nonPawnMaterial[WHITE] = ATTACK_MATERIAL_THRESHOLD;
    EXPECT_EQ(kingShelterAndAttack(eval.board, node), 0);
    node.nonPawnMaterial[WHITE] = ATTACK_MATERIAL_THRESHOLD + 1;
    EXPECT_EQ(kingShelterAndAttack(eval.board, node), 320);
    // A king without castling rights has no shelter rows; the open files still count.
    node.castleKingside[BLACK] = node.castleQueenside[BLACK] = CASTLING_LOST;
    EXPECT_EQ(kingShelterAndAttack(eval.board, node), 260);
    // Queen-side rows when only the queen-side right is left: a, b and c files are bare.
    node.castleQueenside[BLACK] = CASTLING_POSSIBLE;
    EXPECT_EQ(kingShelterAndAttack(eval.board, node), 260 + 180);
}
