/*
 * Scores known good and bad placements of pieces by matching the board against three compile-time
 * tables of pattern rows. A row's weight is from White's point of view, so a pattern and its
 * mirror for the other colour carry opposite signs. The tables supply the patterns, while the
 * weights summed at run time come from the caller's EvaluationWeights. Three functions each return
 * one table's sum, and patternSides splits a table's sum between the colours. With
 * evaluationKnowledgeOn off, they all give zero.
 */
#include "eval/piece_patterns.h"

#include "eval/knowledge_switch.h"
#include "eval/pattern_row.h"

namespace {

// Slots by starting identity: 0 king, 1 queen, 2 a1-rook, 3 h1-rook, 4 c1-bishop, 5 f1-bishop,
// 6 b1-knight, 7 g1-knight, 8..15 the a- to h-pawns; Black's are the same plus 16.
constexpr PatternRow DevelopmentRows[] = {
    // Centre bishops blocked by their own unmoved centre pawn.
    patternRow(-80, "#4@c1 #11@d2"),
    patternRow(-80, "#5@f1 #12@e2"),
    patternRow(+80, "#20@c8 #27@d7"),
    patternRow(+80, "#21@f8 #28@e7"),
    // A rook shut in by its uncastled king and undeveloped minor pieces.
    patternRow(-32, "#3@g1|#3@h1 #0@f1|#0@g1"),
    patternRow(-32, "#3@g1|#3@h1 #5@f1"),
    patternRow(-32, "#3@g1|#3@h1 #7@g1"),
    patternRow(-32, "#2@a1|#2@b1 #0@b1|#0@c1"),
    patternRow(-32, "#2@a1|#2@b1 #4@c1"),
    patternRow(-32, "#2@a1|#2@b1 #6@b1"),
    patternRow(+32, "#19@g8|#19@h8 #16@f8|#16@g8"),
    patternRow(+32, "#19@g8|#19@h8 #21@f8"),
    patternRow(+32, "#19@g8|#19@h8 #23@g8"),
    patternRow(+32, "#18@a8|#18@b8 #16@b8|#16@c8"),
    patternRow(+32, "#18@a8|#18@b8 #20@c8"),
    patternRow(+32, "#18@a8|#18@b8 #22@b8"),
    // Fianchetto beside the king.
    patternRow(+20, "#5@g2 WP@g3 WK~g2"),
    patternRow(-20, "#21@g7 BP@g6 BK~g7"),
    // A bishop standing in front of an unmoved centre pawn.
    patternRow(-25, "#5@d3 #11@d2"),
    patternRow(-25, "#4@e3 #12@e2"),
    patternRow(+25, "#21@d6 #27@d7"),
    patternRow(+25, "#20@e6 #28@e7"),
    // Knights on central squares, supported by a pawn and out of reach of enemy pawns.
    patternRow(+100, "WN@d6 WP@e5|WP@c5 !BP@e7 !BP@c7"),
    patternRow(+100, "WN@e6 WP@d5|WP@f5 !BP@d7 !BP@f7"),
    patternRow(+50, "WN@d5 WP@e4|WP@c4 !BP@e6 !BP@c6 !BP@e7 !BP@c7"),
    patternRow(+50, "WN@e5 WP@d4|WP@f4 !BP@d6 !BP@f6 !BP@d7 !BP@f7"),
    patternRow(-100, "BN@d3 BP@e4|BP@c4 !WP@e2 !WP@c2"),
    patternRow(-100, "BN@e3 BP@d4|BP@f4 !WP@d2 !WP@f2"),
    patternRow(-50, "BN@d4 BP@e5|BP@c5 !WP@e2 !WP@c2 !WP@e3 !WP@c3"),
    patternRow(-50, "BN@e4 BP@d5|BP@f5 !WP@d2 !WP@f2 !WP@d3 !WP@f3"),
};

// Alternatives joined by | fill one condition, and the row needs one of them. In the first row
// White's f1-bishop stands on h7, the g6 pawn closes its long diagonal and leaves it g8, and the
// last condition wants Black's f-pawn (slot 16 + 13 = 29), a bishop or the king on f7, or a knight
// on e7. The third row is its mirror with the sign turned: h2, g3, f2 and slot 13.
constexpr PatternRow TrappedPieceRows[] = {
    // Bishops trapped behind pawns after taking one on the wing.
    patternRow(-475, "#5@h7 BP@g6 #29@f7|BB@f7|#16@f7|BN@e7"),
    patternRow(-475, "#4@a7 BP@b6 #26@c7|BB@c7|#16@c7|BN@d7"),
    patternRow(+475, "#21@h2 WP@g3 #13@f2|WB@f2|#0@f2|WN@e2"),
    patternRow(+475, "#20@a2 WP@b3 #10@c2|WB@c2|#0@c2|WN@d2"),
    patternRow(-475, "#5@b3 WP@a2 WP@c2 BP@b5 BP@c4"),
    patternRow(+475, "#21@b6 BP@a7 BP@c7 WP@b4 WP@c5"),
    // Knights short of squares.
    patternRow(-120, "WN@h7 BP@g7 BP@f6|BP@h6"),
    patternRow(-120, "WN@a7 BP@b7 BP@c6|BP@a6"),
    patternRow(+120, "BN@h2 WP@g2 WP@f3|WP@h3"),
    patternRow(+120, "BN@a2 WP@b2 WP@c3|WP@a3"),
    patternRow(-120, "WN@a4 WP@c3 WP@b2 BP@b6|BP@d6 BP@a7|BP@c7"),
    patternRow(+120, "BN@a5 BP@c6 BP@b7 WP@b3|WP@d3 WP@a2|WP@c2"),
    patternRow(-120, "WN@g7 #29@f7 BP@g6"),
    patternRow(-120, "WN@b7 #26@c7 BP@b6"),
    patternRow(+120, "BN@g2 #13@f2 WP@g3"),
    patternRow(+120, "BN@b2 #10@c2 WP@b3"),
    patternRow(-120, "WN@f7 BP@g7 BP@c7 BP@f6"),
    patternRow(-120, "WN@c7 BP@b7 BP@f7 BP@c6"),
    patternRow(+120, "BN@f2 WP@g2 WP@c2 WP@f3"),
    patternRow(+120, "BN@c2 WP@b2 WP@f2 WP@c3"),
    patternRow(-120, "WN@h6 BP@f7 BP@g6 BP@h5"),
    patternRow(-120, "WN@a6 BP@c7 BP@b6 BP@a5"),
    patternRow(+120, "BN@h3 WP@f2 WP@g3 WP@h4"),
    patternRow(+120, "BN@a3 WP@c2 WP@b3 WP@a4"),
    // Bishops walled in on the wing.
    patternRow(-475, "#4@g3 WP@f2 WP@h2 BP@f4 BP@g5"),
    patternRow(+475, "#20@g6 BP@f7 BP@h7 WP@f5 WP@g4"),
    patternRow(-475, "#5@h3 WP@g2 BP@g4 BP@f5|BP@h5"),
    patternRow(+475, "#21@h6 BP@g7 WP@g5 WP@f4|WP@h4"),
    // Rooks hemmed in by a knight, and knights in a corner.
    patternRow(+120, "BR@a7 WN@b6 BP@a6 BP@b7"),
    patternRow(+120, "BR@h7 WN@g6 BP@h6 BP@g7"),
    patternRow(-120, "WR@a2 BN@b3 WP@a3 WP@b2"),
    patternRow(-120, "WR@h2 BN@g3 WP@h3 WP@g2"),
    patternRow(-120, "WN@a8 BP@a7"),
    patternRow(-120, "WN@h8 BP@h7"),
    patternRow(+120, "BN@a1 WP@a2"),
    patternRow(+120, "BN@h1 WP@h2"),
};

// The rook is boxed in at the edge: on h2, the pawn on h3 stops it going up the file and the
// bishop on g2 stops it along the rank, which leaves h1.
constexpr PatternRow TrappedRookRows[] = {
    patternRow(+200, "BR@h2 WP@h3 WB@g2"),
    patternRow(+200, "BR@a2 WP@a3 WB@b2"),
    patternRow(-200, "WR@h7 BP@h6 BB@g7"),
    patternRow(-200, "WR@a7 BP@a6 BB@b7"),
};

// The weights written in the rows must agree with BUILTIN_WEIGHTS, or the build stops here. Change
// a weight, or add, drop or move a row, in both places together.
static_assert(rowWeightsAre<DevelopmentRows>(BUILTIN_WEIGHTS.developmentRows));
static_assert(rowWeightsAre<TrappedPieceRows>(BUILTIN_WEIGHTS.trappedPieceRows));
static_assert(rowWeightsAre<TrappedRookRows>(BUILTIN_WEIGHTS.trappedRookRows));

}  // namespace

// Rows that match add up. In the starting position White has two blocked centre bishops (2 x -80)
// and four rook rows (4 x -32), -288 with the built-in weights; Black's +288 brings the sum to 0.
// The node goes unnamed because the board alone decides.
int developmentPatterns(const SearchBoard &b, const NodeState &, const EvaluationWeights &w) {
    return evaluationKnowledgeOn ? sumPatternRows<DevelopmentRows>(b, w.developmentRows) : 0;
}

// From White's point of view: a White knight on a8 with a Black pawn on a7 adds -120 with the
// built-in weights.
int trappedPieces(const SearchBoard &b, const NodeState &, const EvaluationWeights &w) {
    return evaluationKnowledgeOn ? sumPatternRows<TrappedPieceRows>(b, w.trappedPieceRows) : 0;
}

// Kept apart from trappedPieces, so a caller wanting both must add them.
int trappedRooks(const SearchBoard &b, const NodeState &, const EvaluationWeights &w) {
    return evaluationKnowledgeOn ? sumPatternRows<TrappedRookRows>(b, w.trappedRookRows) : 0;
}

// Each colour's share of one group, both taken with the same weights as the group's total.
PatternSides patternSides(const SearchBoard &b, PatternGroup group, const EvaluationWeights &w) {
    if (!evaluationKnowledgeOn) return {0, 0};
    switch (group) {
        case PatternGroup::Development:
            // The rows count for White, so Black's sum is negated to read from Black's own side:
            // +80 is returned as -80.
            return {sumPatternRows<DevelopmentRows, WHITE>(b, w.developmentRows),
                    -sumPatternRows<DevelopmentRows, BLACK>(b, w.developmentRows)};
        case PatternGroup::TrappedPieces:
            return {sumPatternRows<TrappedPieceRows, WHITE>(b, w.trappedPieceRows),
                    -sumPatternRows<TrappedPieceRows, BLACK>(b, w.trappedPieceRows)};
        case PatternGroup::TrappedRooks:
            return {sumPatternRows<TrappedRookRows, WHITE>(b, w.trappedRookRows),
                    -sumPatternRows<TrappedRookRows, BLACK>(b, w.trappedRookRows)};
    }
    // Each case above returns, so only a group value outside the three gets here.
    return {0, 0};
}
