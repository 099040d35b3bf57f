#include "eval/pawn_structure.h"

#include "eval/pawn_hash_table.h"
#include "eval_fixture.h"

using namespace evaltest;

namespace {

struct PawnCase {
    const char *fen;
    int score;
    const char *whitePasser;  // "" for none
    const char *blackPasser;
};

int squareOrNone(const char *name) { return name[0] ? sq(name) : 0; }

class PawnStructureTest : public EvalTest {
protected:
    void SetUp() override {
        EvalTest::SetUp();
        attachPawnTable();
    }
    int pawns(int blackToMove, int *white = nullptr, int *black = nullptr) {
        int w = -1, b = -1;
        int score = evaluatePawns(eval.board, node, blackToMove, w, b, BUILTIN_WEIGHTS, &pawnTable);
        if (white) *white = w;
        if (black) *black = b;
        return score;
    }
};

}  // namespace

// Hand-counted skeletons; the side to move comes from the FEN. Knights keep both sides off the
// square rule unless a case takes one away.
TEST_F(PawnStructureTest, SkeletonScoresAndLeadingPassers) {
    const PawnCase cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, "", ""},
        // a2 two ranks behind b4 may still double-step level: not backward. Passers 21 + 77, file
        // table +1.
        {"n6k/8/8/8/1P6/8/P7/K6N w - - 0 1", 20 + 21 + 77, "b4", ""},
        // A black pawn on b5 watches the double step: a2 is backward; no passers left.
        {"n6k/8/8/1p6/1P6/8/P7/K6N w - - 0 1", -15 + 60, "", ""},
        {"n6k/8/4P3/8/8/8/8/K6N w - - 0 1", -40 + 204, "e6", ""},
        {"n6k/8/P7/8/8/8/8/K6N w - - 0 1", -40 + 158, "a6", ""},
        // No black pieces and the king outside the square: unstoppable; with Black to move it is
        // inside again.
        {"7k/8/4P3/8/8/8/8/K6N w - - 0 1", -40 + 40 * 98, "e6", ""},
        {"7k/8/4P3/8/8/8/8/K6N b - - 0 1", -40 + 204, "e6", ""},
        // Connected passers one rank apart; two ranks apart they are not, and d5 is then backward
        // (behind e7 and not one step from levelling).
        {"n6k/8/4P3/3P4/8/8/8/K6N w - - 0 1", 20 + 102 + 204 + 110, "e6", ""},
        {"n6k/4P3/8/3P4/8/8/8/K6N w - - 0 1", -15 + 20 + 102 + 408, "e7", ""},
        // Leading passer: equal keys keep the lower file; rank counts before centrality.
        {"n6k/8/1P4P1/8/8/8/8/K6N w - - 0 1", -80 + 204 + 204, "b6", ""},
        {"n6k/7P/2P5/8/8/8/8/K6N w - - 0 1", -80 + 204 + 312, "h7", ""},
        {"k6n/8/8/8/8/1p4p1/8/K6N w - - 0 1", 80 - 204 - 204, "", "b3"},
        // A doubled pawn, both files blocked.
        {"n6k/4p3/8/8/8/4P3/4P3/K6N w - - 0 1", -30, "", ""},
        // Pawn endings: the passer on the seventh with its king beside it and White to move.
        {"8/4Pk2/3K4/8/8/8/8/8 w - - 0 1", -40 + 408 + 335, "e7", ""},
        {"8/4Pk2/3K4/8/8/8/8/8 b - - 0 1", -40 + 408, "e7", ""},
        // Opposition in front of the passer, Black to move; not with White to move.
        {"8/4k3/8/4K3/4P3/8/8/8 b - - 0 1", -40 + 77 + 335, "e4", ""},
        {"8/4k3/8/4K3/4P3/8/8/8 w - - 0 1", -40 + 77, "e4", ""},
        {"8/8/8/4p3/4k3/8/4K3/8 w - - 0 1", 40 - 77 - 335, "", "e5"},
    };
    for (const PawnCase &c : cases) {
        setUp(c.fen);
        pawnTable.clear();
        int btm = g.sideToMove == BLACK;
        int white, black;
        EXPECT_EQ(pawns(btm, &white, &black), c.score) << c.fen;
        EXPECT_EQ(white, squareOrNone(c.whitePasser)) << c.fen;
        EXPECT_EQ(black, squareOrNone(c.blackPasser)) << c.fen;
        // Asked again, the cached entry gives the same answer.
        EXPECT_EQ(pawns(btm, &white, &black), c.score) << c.fen;
        EXPECT_EQ(white, squareOrNone(c.whitePasser)) << c.fen;
    }
}

TEST(PawnStructure, OppositionAndScoreClamp) {
    struct {
        const char *white, *black;
        int flag, expected;
    } cases[] = {
        {"e1", "e3", 1, 1}, {"e1", "e4", 1, 0}, {"e3", "e1", 1, 0}, {"e1", "e3", 0, 0}, {"a1", "c1", 1, 1},
        {"a1", "b1", 1, 0}, {"a1", "c3", 1, 1}, {"c1", "a3", 1, 1}, {"a1", "b2", 1, 0}, {"a1", "b3", 1, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hasOpposition(sq(c.white), sq(c.black), c.flag), c.expected) << c.white << " " << c.black;
    EXPECT_EQ(clampPawnScore(40000), 32767);
    EXPECT_EQ(clampPawnScore(-40000), -32768);
    EXPECT_EQ(clampPawnScore(-1234), -1234);
}

// An entry stored with enough pieces on both sides serves after a king move; once a side is down to
// two pieces the king squares must match.
TEST_F(PawnStructureTest, EntryReuseAcrossKingMoves) {
    struct {
        const char *fen;
        bool reused;
    } cases[] = {
        {"rnb3k1/pp4pp/8/8/8/8/PP4PP/RNB3K1 w - - 0 1", true},
        {"rn4k1/pp4pp/8/8/8/8/PP4PP/RNB3K1 w - - 0 1", false},
    };
    const int16_t sentinel = 12345;
    for (const auto &c : cases) {
        setUp(c.fen);
        pawnTable.clear();
        pawns(0);
        PawnHashSlot &slot = pawnTable.slotOf(node.pawnKey, 0);
        PawnHashEntry entry = loadPawnEntry(slot);
        ASSERT_EQ(entry.check, node.pawnKey[1]);
        entry.score = sentinel;
        storePawnEntry(slot, entry);
        EXPECT_EQ(pawns(0), sentinel) << "same kings: " << c.fen;
        // Move White's king g1 to f1 on the search board only: the pawn key stays.
        eval.board.board[sq("g1")] = EMPTY;
        eval.board.board[sq("f1")] = WHITE_KING_SLOT;
        eval.board.pieceSquare[WHITE_KING_SLOT] = sq("f1");
        EXPECT_EQ(pawns(0) == sentinel, c.reused) << c.fen;
    }
}

// The cache must never change an answer: every position of a few hundred games is scored for both
// sides to move with the table kept (and shared across positions) and with the table cleared
// before each call.
TEST_F(PawnStructureTest, CachedEvaluationEqualsFreshEvaluation) {
    std::vector<SidedPosition> positions = gamePositions();
    ASSERT_GT(positions.size(), 1000u);
    pawnTable.clear();
    std::vector<int> cached;
    for (const SidedPosition &p : positions)
        for (int btm = 0; btm < 2; ++btm) {
            NodeState n = putOnBoard(eval, p.position);
            int w, b;
            int score = evaluatePawns(eval.board, n, btm, w, b, BUILTIN_WEIGHTS, &pawnTable);
            cached.push_back(evaluate(eval, btm, n));
            cached.push_back(score * 4096 + w * 64 + b);
        }
    size_t i = 0;
    int mismatches = 0;
    for (const SidedPosition &p : positions)
        for (int btm = 0; btm < 2; ++btm) {
            NodeState n = putOnBoard(eval, p.position);
            pawnTable.clear();
            int w, b;
            int score = evaluatePawns(eval.board, n, btm, w, b, BUILTIN_WEIGHTS, &pawnTable);
            pawnTable.clear();
            int full = evaluate(eval, btm, n);
            if (full != cached[i] || score * 4096 + w * 64 + b != cached[i + 1]) ++mismatches;
            i += 2;
        }
    EXPECT_EQ(mismatches, 0);
}
