// A look inside one evaluation: every term's part for White and for Black and their difference, as
// the "eval" command prints it and the tools read it.
#pragma once

#include <cstdint>
#include <string>

#include "eval/evaluation.h"

enum EvaluationTerm : int {
    TERM_MATERIAL,
    TERM_PLACEMENT,
    TERM_EARLY_SORTIES,
    TERM_DEVELOPMENT,
    TERM_CASTLING,
    TERM_QUEENS_AND_KINGS,
    TERM_TRAPPED_PIECES,
    TERM_OPEN_FILES,
    TERM_KING_ATTACK,
    TERM_CONNECTED_ROOKS,
    TERM_SEVENTH_RANK,
    TERM_TRAPPED_ROOKS,
    TERM_DOUBLED_PAWNS,
    TERM_BACKWARD_PAWNS,
    TERM_PAWN_FILES,
    TERM_PASSED_PAWNS,
    TERM_PAWN_ENDING,
    TERM_PASSER_PROXIMITY,
    TERM_TRADES,
    TERM_BLOCKED_PASSER,
    TERM_MOBILITY,
    TERM_HITS,
    TERM_KING_ZONE,
    TERM_LONE_MINOR,
    TERM_BISHOP_AND_PROMOTION,
    TERM_WING_ENDING_KINGS,
    TERM_ROOK_BEHIND_PASSER,
    TERM_PASSER_AGAINST_KNIGHT,
    TERM_ENDGAME_KNIGHTS,
    TERM_BISHOP_PAIR,
    TERM_PAWNLESS_ENDING,
    TERM_COUNT
};

// The partial sum each term adds into.
enum EvaluationGroup : int { GROUP_BASE, GROUP_PLACEMENT, GROUP_PAWNS, GROUP_MOBILITY, GROUP_PATTERN };

struct TermInfo {
    const char *name;
    EvaluationGroup group;
    bool bySide;  // false: the term weighs both sides at once and has a total only
};
inline constexpr TermInfo TERM_INFO[TERM_COUNT] = {
    {"Material", GROUP_BASE, true},
    {"Placement", GROUP_PLACEMENT, true},
    {"Early sorties", GROUP_PLACEMENT, true},
    {"Development", GROUP_PATTERN, true},
    {"Castling", GROUP_PATTERN, true},
    {"Queens and kings", GROUP_PATTERN, true},
    {"Trapped pieces", GROUP_PATTERN, true},
    {"Open files", GROUP_PATTERN, true},
    {"King attack", GROUP_PATTERN, true},
    {"Connected rooks", GROUP_PATTERN, true},
    {"Seventh rank", GROUP_PATTERN, true},
    {"Trapped rooks", GROUP_PATTERN, true},
    {"Doubled pawns", GROUP_PAWNS, true},
    {"Backward pawns", GROUP_PAWNS, true},
    {"Pawn files", GROUP_PAWNS, false},
    {"Passed pawns", GROUP_PAWNS, true},
    {"Pawn ending", GROUP_PAWNS, true},
    {"King and passer", GROUP_PATTERN, true},
    {"Trades", GROUP_PATTERN, true},
    {"Blocked passer", GROUP_PATTERN, true},
    {"Mobility", GROUP_MOBILITY, true},
    {"Hits", GROUP_MOBILITY, true},
    {"King zone", GROUP_MOBILITY, true},
    {"Lone minor", GROUP_BASE, true},
    {"Bishop and promotion", GROUP_PATTERN, true},
    {"Wing ending kings", GROUP_PATTERN, true},
    {"Rook behind passer", GROUP_BASE, true},
    {"Passer and knight", GROUP_PAWNS, true},
    {"Endgame knights", GROUP_PATTERN, true},
    {"Bishop pair", GROUP_PATTERN, true},
    {"Pawnless ending", GROUP_BASE, false},
};

// Values in 128ths of a centipawn (a pawn is 400 units, and the pawn-structure and placement sums
// are weighed up to 25/16 before rounding), so that every term's weighted part is a whole number.
inline constexpr int BREAKDOWN_PER_CENTIPAWN = 128;

struct EvaluationBreakdown {
    // Each side's part from its own point of view, weighed as the stage weighs its sum; a term
    // without sides keeps its total, from White's point of view, as White's.
    int64_t white[TERM_COUNT];
    int64_t black[TERM_COUNT];
    EvaluationSums sums;  // as evaluate weighs and rounds them
    int stage;
    int blackToMove;
    int score;  // for the side to move, as evaluate returns it

    int64_t total(int term) const { return white[term] - black[term]; }
    int64_t termsTotal() const;
    // The score from White's point of view, and what the rounding of the total changed.
    int whiteScore() const { return blackToMove ? -score : score; }
    int64_t rounding() const { return int64_t{whiteScore()} * BREAKDOWN_PER_CENTIPAWN / 4 - termsTotal(); }
};

// The breakdown of the position on the state's board, with the state's weights and tables; the
// node is the search's for that position (its stage is rewritten, as evaluate does).
EvaluationBreakdown evaluationBreakdown(const EvaluationState &state, int blackToMove, NodeState &node);

// The table the "eval" command prints: one line per term that is not 0, in centipawns.
std::string formatBreakdown(const EvaluationBreakdown &breakdown);
