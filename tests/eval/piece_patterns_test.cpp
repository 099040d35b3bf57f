#include "eval/piece_patterns.h"

#include "eval_fixture.h"

using namespace evaltest;

namespace {

struct PatternCase {
    const char *fen;
    int development;
    int trapped;
    int trappedRooks;
};

class PiecePatternsTest : public EvalTest {};

}  // namespace

// Each position makes one row fire (or shows a near miss that must not fire); the three groups are
// checked together so that a row in the wrong group shows too.
TEST_F(PiecePatternsTest, RowsFireOnTheirSquares) {
    const PatternCase cases[] = {
        // Blocked bishops and shut-in rooks cancel between the sides.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 0, 0},
        // 1. e4 frees the f1-bishop.
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", 80, 0, 0},
        // The c1-bishop blocked by the d-pawn.
        {"4k3/8/8/8/8/7B/3P4/2B1K3 w - - 0 1", -80, 0, 0},
        // The h-rook beside an uncastled king on f1.
        {"4k3/8/8/8/8/8/8/5K1R w - - 0 1", -32, 0, 0},
        {"4k3/8/8/8/8/6P1/6B1/6K1 w - - 0 1", 20, 0, 0},
        {"4k3/8/8/8/8/3B4/3P4/4K3 w - - 0 1", -25, 0, 0},
        // A knight on d6 with its pawn on e5: only c7 and e7 must be free of black pawns.
        {"7k/8/2pN4/4P3/8/8/8/4K3 w - - 0 1", 100, 0, 0},
        {"7k/4p3/3N4/4P3/8/8/8/4K3 w - - 0 1", 0, 0, 0},
        {"4k3/8/8/4p3/3n4/8/8/4K3 w - - 0 1", -50, 0, 0},
        {"4k3/8/8/4p3/3n4/2P5/8/4K3 w - - 0 1", 0, 0, 0},
        // The f1-bishop caught on h7: f7 empty, a black knight on e7 closes the way out.
        {"4k3/4n2B/6p1/8/8/8/8/4K3 w - - 0 1", 0, -475, 0},
        {"4k3/7B/6p1/8/8/8/8/4K3 w - - 0 1", 0, 0, 0},
        // The c8-bishop on a2 behind b3, with White's own c-pawn (slot 10) on c2, also when another
        // c-pawn is read first.
        {"4k3/8/8/8/8/1P6/b1P5/4K3 w - - 0 1", 0, 475, 0},
        {"4k3/8/8/8/2P5/1P6/b1P5/4K3 w - - 0 1", 0, 475, 0},
        {"4k3/6pN/5p2/8/8/8/8/4K3 w - - 0 1", 0, -120, 0},
        {"4k3/8/8/7p/6p1/7B/6P1/4K3 w - - 0 1", 0, -475, 0},
        {"4k3/rp6/pN6/8/8/8/8/4K3 w - - 0 1", 0, 120, 0},
        {"N3k3/p7/8/8/8/8/8/4K3 w - - 0 1", 0, -120, 0},
        {"4k3/8/8/8/8/8/P7/n3K3 w - - 0 1", 0, 120, 0},
        {"4k3/6bR/7p/8/8/8/8/4K3 w - - 0 1", 0, 0, -200},
        {"4k3/8/8/8/8/P7/rB6/4K3 w - - 0 1", 0, 0, 200},
    };
    for (const PatternCase &c : cases) {
        setUp(c.fen);
        EXPECT_EQ(developmentPatterns(eval.board, node), c.development) << c.fen;
        EXPECT_EQ(trappedPieces(eval.board, node), c.trapped) << c.fen;
        EXPECT_EQ(trappedRooks(eval.board, node), c.trappedRooks) << c.fen;
    }
}

// The rows name pieces by their starting identity: a piece of the same kind in another slot on the
// row's square does not make the row fire. A set-up gives a piece on its initial square its initial
// slot, so the other slot is put there by hand.
TEST_F(PiecePatternsTest, RowsFollowTheSlotNotTheKind) {
    struct SlotCase {
        const char *fen;
        const char *square;
        int slot;  // the slot the piece on the square is moved to
        int development, trapped;
    };
    const SlotCase cases[] = {
        // a bishop on c1 that is not the c1-bishop (a promoted one, say) is not blocked by d2
        {"4k3/8/8/8/8/7B/3P4/2B1K3 w - - 0 1", "c1", 15, 0, 0},
        // a c2 pawn that is not White's c-pawn does not close the a2 trap
        {"4k3/8/8/8/8/1P6/b1P5/4K3 w - - 0 1", "c2", 15, 0, 0},
    };
    for (const SlotCase &c : cases) {
        ASSERT_EQ(readFen(g, c.fen), 0) << c.fen;
        Position p = g.workPosition;
        const int square = sq(c.square);
        const int old = p.board[square];
        ASSERT_LT(p.pieceSquare[c.slot], 0) << c.fen;
        p.pieceSquare[c.slot] = square;
        p.pieceKind[c.slot] = p.pieceKind[old];
        p.pieceSquare[old] = -1;
        p.board[square] = c.slot;
        node = putOnBoard(eval, p);
        EXPECT_EQ(developmentPatterns(eval.board, node), c.development) << c.fen;
        EXPECT_EQ(trappedPieces(eval.board, node), c.trapped) << c.fen;
    }
}
