// Every knowledge group treats the colours alike: on the colour mirror of a position (with the other
// side to move) each group's score is negated and the leading passers are mirrored. Checked over
// every position of a few hundred random games, where the twins' code for the two colours must agree.
#include "eval/king_safety.h"
#include "eval/mobility.h"
#include "eval/pawn_hash_table.h"
#include "eval/pawn_structure.h"
#include "eval/pawnless_ending.h"
#include "eval/piece_patterns.h"
#include "eval_fixture.h"

using namespace evaltest;

namespace {

struct GroupScores {
    int values[10];
};

GroupScores scoresOf(EvaluationState &eval, const Position &position, int blackToMove) {
    NodeState n = putOnBoard(eval, position);
    eval.pawnTable->clear();
    GroupScores s{};
    int w = 0, b = 0;
    s.values[0] = evaluatePawns(eval.board, n, blackToMove, w, b, BUILTIN_WEIGHTS, eval.pawnTable);
    s.values[1] = w;
    s.values[2] = b;
    s.values[3] = developmentPatterns(eval.board, n);
    s.values[4] = trappedPieces(eval.board, n) + 1000 * trappedRooks(eval.board, n);
    s.values[5] = castlingState(n);
    s.values[6] = queensAgainstKings(eval.board, n);
    s.values[7] = kingShelterAndAttack(eval.board, n);
    s.values[8] = evaluateMobility(eval.board);
    s.values[9] = n.pawnCount[WHITE] + n.pawnCount[BLACK] == 0
                      ? evaluatePawnlessEnding(eval.board, eval.tables.whiteDrawScore, n)
                      : 0;
    return s;
}

const char *GroupNames[10] = {"pawns",    "white passer", "black passer", "development", "trapped",
                              "castling", "queens",       "king attack",  "mobility",    "pawnless"};

}  // namespace

TEST(KnowledgeSymmetry, MirroredPositionsScoreNegated) {
    std::vector<SidedPosition> positions = gamePositions();
    ASSERT_GT(positions.size(), 1000u);
    // The pawn table is cleared before every call; a zero draw score keeps draws symmetric.
    const auto state = std::make_unique<EvaluationState>();
    EvaluationState &eval = *state;
    PawnHashTable pawnTable;
    ASSERT_TRUE(pawnTable.resize(1024 * sizeof(PawnHashSlot)));
    eval.pawnTable = &pawnTable;
    eval.tables.whiteDrawScore = 0;
    int failures = 0;
    for (size_t i = 0; i < positions.size() && failures < 5; ++i) {
        const SidedPosition &p = positions[i];
        int btm = p.side == BLACK;
        GroupScores original = scoresOf(eval, p.position, btm);
        GroupScores mirror = scoresOf(eval, mirrored(p.position), 1 - btm);
        int expected[10];
        for (int k = 0; k < 10; ++k) expected[k] = -original.values[k];
        expected[1] = original.values[2] ? original.values[2] ^ 56 : 0;
        expected[2] = original.values[1] ? original.values[1] ^ 56 : 0;
        for (int k = 0; k < 10; ++k)
            if (mirror.values[k] != expected[k]) {
                ADD_FAILURE() << "position " << i << ": " << GroupNames[k] << " " << original.values[k] << " mirrored "
                              << mirror.values[k];
                ++failures;
            }
    }
}
