// The node search and the quiescence search on small positions: illegal moves, the test-only
// probe, stalemate and draw values, bare minor pieces, repetitions, the fifty-move rule, and the
// stand-pat and delta rules below the horizon.
#include <cstring>

#include "board/move_generator.h"
#include "eval/evaluation.h"
#include "eval/evaluation_preparation.h"
#include "eval/search_board.h"
#include "search/node_search.h"
#include "search/quiescence.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

class NodeSearchTest : public SearchTest {
protected:
    // The draw value the root side gets, as the driver sets it from the search's limits.
    int drawScore = 0;
    NodeState root{};
    Position rootPosition{};

    // Puts the game's position on the search board as the driver does before a root move.
    void prepare() {
        copyRepetitionTable(context->repetitions.table(), g.repetitions->table());
        rootPosition = g.workPosition;
        computeKeys(rootPosition);
        prepareEvaluation(eval, rootPosition);
        rootPosition.searchPly = 0;
        context->rootMaterial = rootPosition.materialBalance;
        eval.tables.setRootDrawScore(g.sideToMove, drawScore);
        context->iterationDepth.store(4);
        context->extensionPlyLimit = 8;
        fillSearchBoard(eval.board, rootPosition);
        root = nodeStateOf(rootPosition);
    }
    // The score of the root side's move, from the point of view of the side that replies.
    int search(const char *move, int flags, int plies, int alpha = -32767, int beta = 32767) {
        char text[16];
        std::snprintf(text, sizeof text, "%s", move);
        const Move m = parseMoveText(text, g.sideToMove);
        // The list entry carries the move's kind (castling, en passant, promotion).
        Move exact = m;
        for (const ScoredMove *e = g.legalMoves; !isListEnd(*e); ++e)
            if (sameSquares(e->move, m) && (!isPromotion(m) || moveKind(e->move) == moveKind(m)))
                exact = unmarkedMove(*e);
        return g.sideToMove == WHITE ? searchNodeBlack(*context, exact, flags, plies * 256, alpha, beta, &root)
                                     : searchNodeWhite(*context, exact, flags, plies * 256, alpha, beta, &root);
    }
};

TEST_F(NodeSearchTest, IllegalMovesAndTheTestOnlyProbe) {
    setUp("4k3/8/8/8/4r3/8/8/5K2 b - - 0 1");
    prepare();
    context->nodeCount.store(0);
    EXPECT_EQ(search("e4d4", TEST_ONLY | CHECK_LEGALITY, 0), 0);
    EXPECT_EQ(search("e8d8", TEST_ONLY | CHECK_LEGALITY, 0), 0);
    EXPECT_EQ(context->nodeCount.load(), 0u) << "test-only calls are not counted";

    setUp("4k3/8/8/8/4R3/8/8/4K3 b - - 0 1");
    prepare();
    EXPECT_EQ(search("e8e7", TEST_ONLY | CHECK_LEGALITY, 0), ILLEGAL_SCORE);
    EXPECT_EQ(search("e8e7", CHECK_LEGALITY, 2), ILLEGAL_SCORE);
    EXPECT_NE(search("e8d8", CHECK_LEGALITY, 2), ILLEGAL_SCORE);
    const SearchBoard now = eval.board;
    search("e8d7", CHECK_LEGALITY, 3);
    EXPECT_EQ(std::memcmp(&now, &eval.board, sizeof now), 0) << "every node takes its move back";

    // Castling through an attacked square, or out of check, is illegal; an attacked b8 is not.
    setUp("r3k2r/8/8/8/8/8/8/1R1RK3 b kq - 0 1");
    prepare();
    EXPECT_EQ(search("e8c8", TEST_ONLY | CHECK_LEGALITY, 0), ILLEGAL_SCORE) << "d8 attacked";
    EXPECT_EQ(search("e8g8", TEST_ONLY | CHECK_LEGALITY, 0), 0);
    setUp("r3k2r/8/8/8/8/8/8/1R2K3 b kq - 0 1");
    prepare();
    EXPECT_EQ(search("e8c8", TEST_ONLY | CHECK_LEGALITY, 0), 0) << "only b8 attacked";
    setUp("r3k2r/8/8/8/8/8/8/4KR2 b kq - 0 1");
    prepare();
    EXPECT_EQ(search("e8g8", TEST_ONLY | CHECK_LEGALITY, 0), ILLEGAL_SCORE) << "f8 attacked";
}

TEST_F(NodeSearchTest, StalemateScoresTheDrawValueOfTheRootSide) {
    setUp("7k/8/6Q1/8/8/8/8/K7 w - - 0 1");  // Qf7 leaves the h8 king no square
    for (int draw : {0, 400}) {
        drawScore = draw;
        tables.transposition.clear();
        prepare();
        // Black, to move after Qf7, has no move and is not in check; White was to move at the root.
        EXPECT_EQ(search("g6f7", CHECK_LEGALITY, 2), -draw);
    }
}

TEST_F(NodeSearchTest, BareMinorPiecesAfterACaptureAreADraw) {
    drawScore = 400;
    setUp("8/8/3k4/8/4n3/8/2B5/3K4 w - - 0 1");
    prepare();
    context->nodeCount.store(0);
    EXPECT_EQ(search("c2e4", CHECK_LEGALITY, 4), -400) << "bishop takes knight: bare kings and a bishop";
    EXPECT_EQ(context->nodeCount.load(), 1u) << "answered at once";
    setUp("8/8/3k4/8/4p3/8/2B5/3K3n w - - 0 1");
    prepare();
    EXPECT_EQ(search("c2e4", CHECK_LEGALITY, 1), -400) << "king and bishop against king and knight";
}

TEST_F(NodeSearchTest, RepetitionsAndTheFiftyMoveRule) {
    drawScore = 400;
    // After Nf3 Nf6 Ng1 Ng8 the position after Nf3 was recorded by the game; reaching it again in
    // the search is a draw.
    newGame(g);
    refreshLegalMoves(g);
    ASSERT_TRUE(playMoves(g, "g1f3 g8f6 f3g1 f6g8"));
    prepare();
    root.halfmoveClock = 4;
    EXPECT_EQ(search("g1f3", CHECK_LEGALITY, 3), -400);
    // Without the history it is no draw.
    newGame(g);
    refreshLegalMoves(g);
    prepare();
    EXPECT_NE(search("g1f3", CHECK_LEGALITY, 3), -400);
    prepare();
    root.halfmoveClock = 99;
    EXPECT_EQ(search("g1f3", CHECK_LEGALITY, 3), -400) << "the 100th reversible ply";
    root.halfmoveClock = 98;
    EXPECT_NE(search("e2e4", CHECK_LEGALITY, 3), -400) << "a pawn move starts the count again";
}

// Internal iterative deepening searches the node's own position again. It must neither take the
// node's repetition mark for a repetition nor free it, whatever the halfmove clock says.
TEST_F(NodeSearchTest, InternalDeepeningLeavesTheNodesRepetitionMark) {
    // Below the fifty-move horizon the clock changes nothing in a search from a position without
    // history: every repetition inside the search has four reversible plies of its own.
    const char *fenText = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 3";
    int scores[2] = {0, 0};
    uint64_t nodes[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const int clock = i == 0 ? 0 : 30;
        setUp(fenText);
        tables.transposition.clear();
        clearOrderingTables(ordering);
        prepare();
        root.halfmoveClock = clock;
        context->iterationDepth.store(8);
        context->nodeCount.store(0);
        // No hash move and the first-move flag at eight plies: the node deepens internally.
        scores[i] = search("f1c4", FIRST_MOVE | CHECK_LEGALITY, 8);
        nodes[i] = context->nodeCount.load();
    }
    EXPECT_EQ(scores[0], scores[1]);
    EXPECT_EQ(nodes[0], nodes[1]) << "with a clock of 30 the inner search took its own node for a repetition";

    // Each side can only shuttle its king, Ka1-b1 and Kh8-g8, behind locked pawns and bishops.
    // Every position two to four plies after the root move, the root's own included, has its
    // repetition slot held by a foreign entry of the game, so only the mark of the node after Kh8
    // can see the cycle come round: four plies later it is a draw.
    drawScore = 400;
    setUp("5bk1/4p1p1/4P1P1/8/8/1p1p4/1P1P4/K1B5 b - - 0 1");
    tables.transposition.clear();
    clearOrderingTables(ordering);
    prepare();
    context->iterationDepth.store(7);
    context->extensionPlyLimit = 0;
    Position p = rootPosition;
    const RepetitionEntry *own = nullptr;
    ScoredMove replies[MAX_MOVES];
    int side = BLACK;
    for (const char *move : {"g8h8", "a1b1", "h8g8", "b1a1"}) {
        char text[8];
        std::snprintf(text, sizeof text, "%s", move);
        const Move m = parseMoveText(text, side);
        ASSERT_EQ(
            (side == BLACK ? makeAndGenerateWhite(replies, m, p) : makeAndGenerateBlack(replies, m, p)) & ILLEGAL_MOVE,
            0);
        side ^= 1;
        computeKeys(p);
        RepetitionEntry &e = context->repetitions.table()[repetitionIndex(p.hashKey[0], side)];
        if (own == nullptr)
            own = &e;
        else if (&e != own)
            e = RepetitionEntry{~p.hashKey[1], 0, 1, 0};
    }
    EXPECT_EQ(search("g8h8", FIRST_MOVE | CHECK_LEGALITY, 7), -400) << "Kb1 Kg8 Ka1 Kh8 repeats the node";
}

TEST_F(NodeSearchTest, QuiescenceStandsPatAndPrunesByTheDelta) {
    // A quiet position: the evaluation is the answer, even below alpha.
    setUp("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
    prepare();
    NodeState n = root;
    n.searchPly = 1;
    const int e = evaluate(eval, 0, n);
    EXPECT_EQ(quiescence<WHITE>(*context, NO_MOVE, 0, e + 1000, e + 2000, n), e);

    // Only a pawn to take and the evaluation 2000 below alpha: the capture is not searched.
    setUp("4k3/8/8/8/3p4/4P3/8/4K3 w - - 0 1");
    prepare();
    n = root;
    n.searchPly = 1;
    int stand = evaluate(eval, 0, n);
    context->nodeCount.store(0);
    EXPECT_EQ(quiescence<WHITE>(*context, NO_MOVE, 0, stand + 2000, stand + 3000, n), stand + 2000);
    EXPECT_EQ(context->nodeCount.load(), 0u);
    EXPECT_EQ(quiescence<WHITE>(*context, NO_MOVE, 0, stand - 100, stand + 3000, n) > stand - 100, true);
    EXPECT_GT(context->nodeCount.load(), 0u);

    // A queen to take is worth searching even then.
    setUp("4k3/8/8/8/3q4/4P3/8/4K3 w - - 0 1");
    prepare();
    n = root;
    n.searchPly = 1;
    stand = evaluate(eval, 0, n);
    context->nodeCount.store(0);
    quiescence<WHITE>(*context, NO_MOVE, 0, stand + 2000, stand + 3000, n);
    EXPECT_EQ(context->nodeCount.load(), 1u);

    // The enemy king en prise: the move that led here was illegal.
    setUp("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
    ASSERT_EQ(readFen(g, "4k2R/8/8/8/8/8/8/4K3 w - - 0 1"), ILLEGAL_MOVE);
    rootPosition = g.workPosition;
    computeKeys(rootPosition);
    prepareEvaluation(eval, rootPosition);
    fillSearchBoard(eval.board, rootPosition);
    n = nodeStateOf(rootPosition);
    n.searchPly = 1;
    EXPECT_EQ(quiescence<WHITE>(*context, NO_MOVE, 0, -32767, 32767, n), ILLEGAL_SCORE);

    // At ply 59 the evaluation is returned, without stand-pat logic.
    setUp("4k3/8/8/8/3q4/4P3/8/4K3 w - - 0 1");
    prepare();
    n = root;
    n.searchPly = 59;
    stand = evaluate(eval, 0, n);
    EXPECT_EQ(quiescence<WHITE>(*context, NO_MOVE, 0, stand + 2000, stand + 3000, n), stand);
}

}  // namespace
