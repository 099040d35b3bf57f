// Ordering scores of a full-width node, the history, counter-move and killer updates, and the
// principal-variation lines.
#include "search/ordering_tables.h"
#include "eval/evaluation_preparation.h"
#include "eval/search_board.h"
#include "search/principal_variation.h"
#include "search/search_move_generator.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

class OrderingTest : public SearchTest {
protected:
    NodeState node{};
    // Puts the position on the search board and scores its moves with the given first move.
    void order(const char *fen, Move first = NO_MOVE, Move previous = NO_MOVE) {
        setUp(fen);
        Position p = g.workPosition;
        prepareEvaluation(eval, p);
        computeKeys(p);
        fillSearchBoard(eval.board, p);
        node = nodeStateOf(p);
        node.searchPly = 4;
        if (g.sideToMove == WHITE) {
            generateSearchMoves<WHITE>(eval.board, list, previous, node);
            orderMoves<WHITE>(ordering, eval.board, list, first, previous, node);
        } else {
            generateSearchMoves<BLACK>(eval.board, list, previous, node);
            orderMoves<BLACK>(ordering, eval.board, list, first, previous, node);
        }
    }
    int scoreOf(const char *move) const {
        for (const ScoredMove *m = list; !isListEnd(*m); ++m)
            if (moveText(m->move) == move) return static_cast<int>(orderKey(*m));
        ADD_FAILURE() << move << " not generated";
        return -1;
    }
    MoveList list;
};

TEST_F(OrderingTest, CapturesPromotionsAndSquaresGuardedByPawns) {
    // The b4 pawn and the d3 knight can take the queen on c5; the h5 queen can take the h7 pawn,
    // which no pawn guards, and the g6 pawn, which the f7 and h7 pawns guard.
    order("4k3/5p1p/3p2p1/2q4Q/1P6/3N4/6P1/4K3 w - - 0 1");
    EXPECT_EQ(scoreOf("b4c5"), 65510 + 10) << "a pawn taking a queen";
    EXPECT_EQ(scoreOf("h5h7"), 65510 - 10) << "a queen taking a pawn no enemy pawn guards";
    EXPECT_EQ(scoreOf("h5g6"), 12 - 10) << "the same onto a pawn-guarded square";
    EXPECT_EQ(scoreOf("d3c5"), 65510 + (4400 - 1440) / 400);
    EXPECT_EQ(scoreOf("d3e5"), 12 - 1440 / 400) << "a knight onto a square an enemy pawn attacks";
    EXPECT_EQ(scoreOf("d3f4"), 12) << "a quiet move without history";
    EXPECT_EQ(scoreOf("e1e2"), 12);
}

TEST_F(OrderingTest, FirstMoveQueenPromotionEnPassantAndTheMirroredSide) {
    order("3r3k/2P5/8/8/8/8/8/4K3 w - - 0 1", makeMove(sq("e1"), sq("d1")));
    EXPECT_EQ(scoreOf("e1d1"), 65535);
    EXPECT_EQ(scoreOf("c7c8q"), 65530);
    EXPECT_EQ(scoreOf("c7d8q"), 65530);
    EXPECT_EQ(scoreOf("c7d8n"), 65510 + (2200 - 400) / 400) << "an under-promotion by capture is a capture";
    EXPECT_EQ(scoreOf("c7c8r"), 12) << "an under-promotion without capture is a quiet move";

    // Black to move after White's double step: en passant, and pieces moved onto squares White's
    // pawns attack.
    setUp("4k3/8/8/8/4p3/8/3P4/4K2n w - - 0 1");
    ASSERT_TRUE(playMoves(g, "d2d4"));
    Position p = g.workPosition;
    prepareEvaluation(eval, p);
    computeKeys(p);
    fillSearchBoard(eval.board, p);
    node = nodeStateOf(p);
    const Move doubleStep = makeMove(sq("d2"), sq("d4"));
    generateSearchMoves<BLACK>(eval.board, list, doubleStep, node);
    orderMoves<BLACK>(ordering, eval.board, list, NO_MOVE, doubleStep, node);
    EXPECT_EQ(scoreOf("e4d3"), 65510);
    EXPECT_EQ(scoreOf("h1g3"), 12);
    EXPECT_EQ(scoreOf("e8d7"), 12);
}

TEST_F(OrderingTest, KillersCounterMovesAndHistory) {
    const Move a = makeMove(sq("c3"), sq("e4")), b = makeMove(sq("c3"), sq("b5"));
    pushKiller(ordering, WHITE, 4, a);
    pushKiller(ordering, WHITE, 4, b);
    EXPECT_EQ(ordering.killer[WHITE][4], (static_cast<uint32_t>(a.code()) << 16) | static_cast<uint32_t>(b.code()));
    const Move previous = makeMove(sq("h7"), sq("h6"));
    // The counter move is kept by the kind of the piece that made the previous move and its target.
    recordCounterMove(ordering, WHITE, BLACK_PAWN, sq("h6"), makeMove(sq("e1"), sq("d2")));
    // History 40,000 gives a shift of 1.
    ordering.history[WHITE][KING][sq("d2")] = 40000;
    ordering.historyMax[WHITE] = 40000;
    ordering.history[WHITE][KING][sq("f2")] = 40000;
    order("4k3/5p2/3p2pp/2q4Q/1P6/2N5/6P1/4K3 w - - 0 1", NO_MOVE, previous);
    EXPECT_EQ(ordering.historyShift[WHITE], 1);
    EXPECT_EQ(scoreOf("c3b5"), 65498) << "newest killer";
    EXPECT_EQ(scoreOf("c3e4"), 65497) << "older killer";
    EXPECT_EQ(scoreOf("e1f2"), 12 + 20000);
    EXPECT_EQ(scoreOf("e1d2"), 12 + 20000 + 1000) << "the counter move";

    pushKiller(ordering, WHITE, 4, b);
    EXPECT_EQ(ordering.killer[WHITE][4], (static_cast<uint32_t>(b.code()) << 16) | static_cast<uint32_t>(b.code()));

    creditHistory(ordering, BLACK, ROOK, 3, 5);
    creditHistory(ordering, BLACK, ROOK, 3, 5);
    EXPECT_EQ(ordering.history[BLACK][ROOK][3], 50);
    EXPECT_EQ(ordering.historyMax[BLACK], 50);
    clearOrderingTables(ordering);
    EXPECT_EQ(ordering.history[WHITE][KING][sq("d2")], 0);
    EXPECT_EQ(ordering.historyMax[WHITE], 0);
    EXPECT_EQ(ordering.killer[WHITE][4], 0u);
    EXPECT_EQ(ordering.counterMove[WHITE][BLACK_PAWN][sq("h6")], NO_MOVE);
}

TEST_F(OrderingTest, LinesSpliceWithoutCopyingAndPublish) {
    clearPv(pv);
    // The node at ply 3 (chain 2) found a line; its parent at ply 2 (chain 1) takes it.
    startLine(pv, 2, Move(0x111));
    startLine(pv, 3, Move(0x222));
    startLine(pv, 4, Move(0x333));
    spliceLine(pv, 3);  // ply-4 node takes the ply-5 node's line: 0x222 0x333
    spliceLine(pv, 2);  // ply-3 node takes it: 0x111 0x222 0x333
    std::vector<Move> line;
    for (const PvNode *link = pv.lines[2]; link != nullptr && link->move != NO_MOVE; link = link->next)
        line.push_back(link->move);
    EXPECT_EQ(line, (std::vector<Move>{Move(0x111), Move(0x222), Move(0x333)}));
    // Every chain keeps its length after the exchanges.
    for (int p = 0; p < PV_PLIES; ++p) {
        int length = 0;
        for (const PvNode *link = pv.lines[p]; link != nullptr; link = link->next) ++length;
        EXPECT_EQ(length, PV_PLIES - p) << p;
    }

    startLine(pv, 0, Move(0x444));
    startLine(pv, 1, Move(0x555));
    spliceLine(pv, 0);
    publishPv(pv);
    {
        LockGuard guard(pv.lock);
        EXPECT_EQ(pv.principal[0], Move(0x444));
        EXPECT_EQ(pv.principal[1], Move(0x555));
        EXPECT_EQ(pv.principal[2], NO_MOVE);
        EXPECT_EQ(pv.display[1], Move(0x555));
    }
    EXPECT_EQ(dropFirstPvMove(pv), 1);
    EXPECT_EQ(pv.principal[0], Move(0x555));
    EXPECT_EQ(dropFirstPvMove(pv), 0) << "fewer than two moves";
    clearPv(pv);
    EXPECT_EQ(pv.principal[0], NO_MOVE);
    EXPECT_EQ(pv.lines[0]->move, NO_MOVE);
}

}  // namespace
