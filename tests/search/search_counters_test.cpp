// Counters that grow for as long as a search runs: the history of quiet moves and the node count.
// Both start near their limits here, as hours of analysis would leave them.
#include <cstring>

#include "eval/evaluation_preparation.h"
#include "eval/search_board.h"
#include "frontend/thinking_output.h"
#include "search/node_search.h"
#include "search/ordering_tables.h"
#include "search/search_move_generator.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

// Starts two growing numbers just below the point where they could go wrong and checks what the
// next steps make of them. The first test drives creditHistory past its limit, then orders moves
// on the same tables to see that the grown counter still fits among the scores. The second runs a
// small search on a nearly full node count, then hands a larger count straight to the formatter.
class SearchCountersTest : public SearchTest {};

TEST_F(SearchCountersTest, HistoryIsHalvedBeforeItCanOverflow) {
    const int b5 = sq("b5"), c4 = sq("c4");
    ordering.history[WHITE][KNIGHT][b5] = HISTORY_LIMIT - 100;
    ordering.history[WHITE][BISHOP][c4] = 1001;
    ordering.historyMax[WHITE] = HISTORY_LIMIT - 100;
    ordering.history[BLACK][KNIGHT][b5] = 5000;
    ordering.historyMax[BLACK] = 5000;

    // A credit adds the square of its last argument: 10 adds 100 and lands exactly on the limit,
    // 59 adds 3481 and passes it. The sum is halved, not the old value, and the bishop's odd 1001
    // rounds down to 500.
    creditHistory(ordering, WHITE, KNIGHT, b5, 10);
    EXPECT_EQ(ordering.history[WHITE][KNIGHT][b5], HISTORY_LIMIT) << "at the limit, not past it: no halving yet";
    creditHistory(ordering, WHITE, KNIGHT, b5, 59);
    EXPECT_EQ(ordering.history[WHITE][KNIGHT][b5], (HISTORY_LIMIT + 59 * 59) / 2);
    EXPECT_EQ(ordering.history[WHITE][BISHOP][c4], 500) << "every counter of the side is halved";
    EXPECT_EQ(ordering.historyMax[WHITE], ordering.history[WHITE][KNIGHT][b5]);
    EXPECT_EQ(ordering.history[BLACK][KNIGHT][b5], 5000) << "the other side's table is its own";
    EXPECT_EQ(ordering.historyMax[BLACK], 5000);

    // Billions of credits later the counter is still positive and bounded, and the quiet move it
    // scores still comes after a capture in the ordering.
    for (int i = 0; i < 2000000; ++i) creditHistory(ordering, WHITE, KNIGHT, b5, 59);
    // Two million credits of 3481 come to 6,962,000,000, more than 32 bits hold. Halving comes
    // only once the limit is passed, so the counter never drops far below half of it.
    EXPECT_GT(ordering.history[WHITE][KNIGHT][b5], HISTORY_LIMIT / 2);
    EXPECT_LE(ordering.history[WHITE][KNIGHT][b5], HISTORY_LIMIT);
    EXPECT_EQ(ordering.historyMax[WHITE], ordering.history[WHITE][KNIGHT][b5]);

    setUp("4k3/8/8/3p4/8/2N5/8/4K3 w - - 0 1");
    Position p = g.workPosition;
    prepareEvaluation(eval, p);
    computeKeys(p);
    fillSearchBoard(eval.board, p);
    NodeState node = nodeStateOf(p);
    node.searchPly = 2;
    MoveList list;
    generateSearchMoves<WHITE>(eval.board, list, NO_MOVE, node);
    orderMoves<WHITE>(ordering, eval.board, list, NO_MOVE, NO_MOVE, node);
    // -1 stands for a move not met in the list; either one missing fails the checks below.
    int quiet = -1, capture = -1;
    for (const ScoredMove *m = list; !isListEnd(*m); ++m) {
        const int score = static_cast<int>(orderKey(*m));
        if (moveText(m->move) == "c3b5") quiet = score;
        if (moveText(m->move) == "c3d5") capture = score;
    }
    EXPECT_GE(quiet, 12 + 16384);
    EXPECT_LT(quiet, 12 + 32768);
    EXPECT_GT(capture, quiet);
}

TEST_F(SearchCountersTest, NodeCountPassesFourBillion) {
    setUp("4k3/8/8/3p4/8/2N5/8/4K3 w - - 0 1");
    Position root = g.workPosition;
    computeKeys(root);
    prepareEvaluation(eval, root);
    root.searchPly = 0;
    eval.tables.setRootDrawScore(WHITE, 0);
    copyRepetitionTable(context->repetitions.table(), g.repetitions->table());
    // The largest 32-bit value: a counter of that width would be back at 0 after one more node.
    context->nodeCount.store(0xFFFFFFFFu);
    searchAfterRootMove(*context, WHITE, makeMove(sq("c3"), sq("d5")), CHECK_LEGALITY, 1, -32767, 32767, root);
    EXPECT_GT(context->nodeCount.load(), uint64_t{0xFFFFFFFFu});

    const Move line[] = {makeMove(sq("c3"), sq("d5")), NO_MOVE};
    char text[256];
    // 5,000,000,000 nodes in 2500 ms make the 2,000,000,000 per second below; cut to 32 bits the
    // count would print as 705032704. The second format shows the time in hundredths of a second,
    // 250.
    const SearchLine shown{400, 2500, 30, 5000000000ull, line, ScoreBound::EXACT};
    formatThinking(text, sizeof text, shown, true);
    EXPECT_EQ(
        std::string(text),
        "info depth 30 seldepth 0 multipv 1 score cp 100 nodes 5000000000 nps 2000000000 hashfull 0 tbhits 0 time "
        "2500 pv c3d5 ");
    formatThinking(text, sizeof text, shown, false);
    EXPECT_EQ(std::string(text), "30 100   250 5000000000\tc3d5 ");
}

}  // namespace
