// The breakdown that "eval" prints: its terms, weighed as the evaluation weighs their sums, add up to
// the score the search's evaluation gives, to within its rounding, and its sums are the evaluation's
// own, on every position of the random games for either side to move.
#include <cstdlib>

#include "eval/evaluation_breakdown.h"
#include "eval/pawn_hash_table.h"
#include "eval_fixture.h"

using namespace evaltest;

namespace {

TEST(EvaluationBreakdown, TermsAddUpToTheSearchEvaluationOnGamePositions) {
    auto eval = std::make_unique<EvaluationState>();
    PawnHashTable pawnTable;
    ASSERT_TRUE(pawnTable.resize(1024 * sizeof(PawnHashSlot)));
    eval->pawnTable = &pawnTable;
    int stagesSeen[6] = {};
    int64_t largestRounding = 0;
    for (const SidedPosition &p : gamePositions()) {
        for (int blackToMove = 0; blackToMove < 2; ++blackToMove) {
            NodeState node = putOnBoard(*eval, p.position);
            pawnTable.clear();
            const int score = evaluate(*eval, blackToMove, node);
            NodeState again = putOnBoard(*eval, p.position);
            const EvaluationBreakdown b = evaluationBreakdown(*eval, blackToMove, again);
            ASSERT_EQ(b.score, score) << "stage " << b.stage;
            ASSERT_EQ(finishEvaluation(b.sums, b.stage, blackToMove), score);
            ++stagesSeen[b.stage];
            // The score's steps are 8 or 16 units (2 or 4 centipawns), and the quarters of the
            // weighings and the halves of the hits are cut by a few units besides.
            const int64_t bound = (std::abs(b.whiteScore()) > 1600 ? 16 + 8 : 8 + 8) * BREAKDOWN_PER_CENTIPAWN / 4;
            ASSERT_LE(std::llabs(b.rounding()), bound) << formatBreakdown(b);
            largestRounding = std::max<int64_t>(largestRounding, std::llabs(b.rounding()));
            for (int term = 0; term < TERM_COUNT; ++term) {
                if (!TERM_INFO[term].bySide) {
                    ASSERT_EQ(b.black[term], 0) << TERM_INFO[term].name;
                }
            }
        }
    }
    for (int stage = 0; stage <= 3; ++stage) EXPECT_GT(stagesSeen[stage], 0) << "stage " << stage;
    EXPECT_GT(largestRounding, 0);
}

// Each side's parts from its own point of view: in the initial position the two columns are equal
// term by term, and the material is each side's whole army.
TEST(EvaluationBreakdown, InitialPositionHasEqualSides) {
    auto eval = std::make_unique<EvaluationState>();
    Game g;
    constructGame(g);
    NodeState node = putOnBoard(*eval, g.workPosition);
    const EvaluationBreakdown b = evaluationBreakdown(*eval, 0, node);
    for (int term = 0; term < TERM_COUNT; ++term) EXPECT_EQ(b.white[term], b.black[term]) << TERM_INFO[term].name;
    EXPECT_EQ(b.white[TERM_MATERIAL], (4400 + 2 * 2200 + 4 * 1440 + 8 * 400) * BREAKDOWN_PER_CENTIPAWN / 4);
    EXPECT_EQ(b.score, 1);
    destroyGame(g);
}

}  // namespace
