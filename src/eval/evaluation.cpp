/*
 * Scores a position as five sums, counted from White's side, and turns them into one figure for
 * the side to move. evaluate asks the cache first; on a miss evaluationSums classifies the stage,
 * collectSums runs the terms that stage allows, and finishEvaluation weighs and rounds.
 * evaluationBreakdown takes the same path with a sink that also keeps each term's White and Black
 * parts, so both give the same sums. The stage in the node must be set before collectSums runs,
 * since it decides which terms count.
 */
#include "eval/evaluation.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "board/attack_sets.h"
#include "board/move_tables.h"
#include "eval/evaluation_breakdown.h"
#include "eval/evaluation_cache.h"
#include "eval/evaluation_preparation.h"
#include "eval/search_board.h"

#include "eval/evaluation_state.h"
#include "eval/king_safety.h"
#include "eval/knowledge_switch.h"
#include "eval/mobility.h"
#include "eval/pawn_hash_table.h"
#include "eval/pawn_structure.h"
#include "eval/pawnless_ending.h"
#include "eval/piece_patterns.h"

namespace {

// A piece that is off the board has a negative square. Tests for a high square reject it by
// themselves; tests for a low square need this check or one like it first.
bool present(const SearchBoard &b, int slot) { return b.pieceSquare[slot] >= 0; }
int squareOf(const SearchBoard &b, int slot) { return b.pieceSquare[slot]; }
// Distances of five and more count alike, so a king far from a passer neither gains nor loses by a
// single step.
int min5(int x) { return x < 5 ? x : 5; }
int kingDistance(int a, int b) { return KingDistance[a][b]; }

}  // namespace

// Later tests overwrite earlier ones, so their order is part of the rule. With no castling right
// left, 12 pawns and 10 pieces give stage 1, while 11 pawns give 2 whatever the rights. Bare pawns
// give 4, and a board with neither pawns nor pieces ends at 5, because that test comes last.
int stageOf(const CastlingState castleKingside[2], const CastlingState castleQueenside[2], const int32_t pieceCount[2],
            const int32_t pawnCount[2], const int32_t nonPawnMaterial[2], int endgameMaterial) {
    int stage = 0;
    if (castleKingside[WHITE] != CASTLING_POSSIBLE && castleKingside[BLACK] != CASTLING_POSSIBLE &&
        castleQueenside[WHITE] != CASTLING_POSSIBLE && castleQueenside[BLACK] != CASTLING_POSSIBLE)
        stage = 1;
    int pawns = pawnCount[WHITE] + pawnCount[BLACK];
    int pieces = pieceCount[WHITE] + pieceCount[BLACK];
    if (pawns < 12 || pieces < 10) stage = 2;
    // Both sides must be below the limit; one side with enough material keeps the position out of
    // stage 3.
    if (nonPawnMaterial[WHITE] < endgameMaterial && nonPawnMaterial[BLACK] < endgameMaterial) stage = 3;
    if (pieces == 0) stage = 4;
    // Without pawns but with five or more pieces the stage stays at 2 or 3.
    if (pawns == 0 && pieces <= 4) stage = 5;
    return stage;
}

void classifyStage(NodeState &node, const EvaluationWeights &w) {
    node.gameStage = stageOf(node.castleKingside, node.castleQueenside, node.pieceCount, node.pawnCount,
                             node.nonPawnMaterial, w.endgameMaterial);
}

namespace {

EvaluationGroup groupOf(EvaluationTerm term) { return TERM_INFO[term].group; }

// Returns a reference, so callers add straight into the record. A group not named here lands in
// the pattern sum.
int &sumOf(EvaluationSums &sums, EvaluationGroup group) {
    switch (group) {
        case GROUP_BASE:
            return sums.base;
        case GROUP_PLACEMENT:
            return sums.placement;
        case GROUP_PAWNS:
            return sums.pawns;
        case GROUP_MOBILITY:
            return sums.mobility;
        default:
            return sums.pattern;
    }
}

// Where the terms go. The search's evaluation needs only the five sums; add puts a term's White
// part less its Black part (each from its own side's point of view) into the term's sum, and
// record, for the breakdown alone, keeps the sides of a term whose sum is formed as a whole.
struct SumsOnly {
    // Known at compile time, so the "if constexpr" blocks that gather the breakdown vanish from
    // the search's version of collectSums.
    static constexpr bool detailed = false;
    EvaluationSums &sums;
    template <EvaluationTerm T>
    void add(int white, int black) {
        sumOf(sums, groupOf(T)) += white - black;
    }
    template <EvaluationTerm T>
    void record(int, int) {}
};

// The weight of one unit of a sum in the final score, in 128ths of a centipawn: material counts as
// it is, the other sums five quarters, and in the stages that weigh them again the pawn structure
// and the placement five quarters more; the pawnless ending keeps material alone.
int64_t unitWeight(EvaluationGroup group, int stage) {
    // These figures follow weightedTotal and the quarters added at the end of collectSums, and
    // must change with them: 32 * 5 / 4 = 40, and 40 * 5 / 4 = 50. The breakdown leaves out the
    // rounding that the integer sums undergo, so its parts can differ slightly from the score.
    if (group == GROUP_BASE) return 32;
    if (stage == 5) return 0;
    if (group == GROUP_PAWNS || (group == GROUP_PLACEMENT && stage <= 2)) return 50;
    return 40;
}

// Adds to the sums exactly as SumsOnly does, then keeps the two sides as well. The sums must not
// depend on which sink is used, or the breakdown would explain another score than the search's.
struct BreakdownSink {
    static constexpr bool detailed = true;
    EvaluationSums &sums;
    EvaluationBreakdown &breakdown;
    template <EvaluationTerm T>
    void add(int white, int black) {
        sumOf(sums, groupOf(T)) += white - black;
        record<T>(white, black);
    }
    template <EvaluationTerm T>
    void record(int white, int black) {
        recordHalves<T>(int64_t{2} * white, int64_t{2} * black);
    }
    // In half units, for a term whose sides are halves before their difference is truncated.
    template <EvaluationTerm T>
    void recordHalves(int64_t white, int64_t black) {
        // Reads breakdown.stage, which must be set before the first term is recorded.
        const int64_t weight = unitWeight(groupOf(T), breakdown.stage);
        // The weights are all even, so halving the product loses nothing: a part of 3 at weight 50
        // arrives as 6 halves and gives 6 * 50 / 2 = 150.
        breakdown.white[T] += white * weight / 2;
        breakdown.black[T] += black * weight / 2;
    }
};

// Every term of the evaluation, in its order, into the sink; returns the sums before rounding.
template <class Sink>
void earlySorties(const SearchBoard &b, const NodeState &node, const EvaluationWeights &w, Sink &sink) {
    // A queen beyond her own two ranks costs more the more enemy pieces remain: with 7 black
    // pieces the White queen on square 16 or higher costs 7 * earlyQueen.
    if (present(b, WHITE_QUEEN) && squareOf(b, WHITE_QUEEN) >= 16)
        sink.template add<TERM_EARLY_SORTIES>(-w.earlyQueen * node.pieceCount[BLACK], 0);
    if (present(b, BLACK_QUEEN) && squareOf(b, BLACK_QUEEN) < 48)
        sink.template add<TERM_EARLY_SORTIES>(0, -w.earlyQueen * node.pieceCount[WHITE]);
    // One bit for each file that holds a pawn of either colour; bit 0 is the a-file.
    int pawnFileMask = node.pawnFiles[WHITE] | node.pawnFiles[BLACK];
    for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK}) {
        int s = squareOf(b, slot);
        // Only a rook on a file with a pawn is charged; on an open file its advance costs nothing.
        if (s >= 24 && (pawnFileMask >> fileOf(s) & 1)) sink.template add<TERM_EARLY_SORTIES>(-w.earlyRook, 0);
    }
    for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK}) {
        int s = squareOf(b, slot);
        // An absent rook's negative square would pass s < 48 and then be used for a file, so it is
        // turned away first.
        if (s >= 0 && s < 48 && (pawnFileMask >> fileOf(s) & 1)) sink.template add<TERM_EARLY_SORTIES>(0, -w.earlyRook);
    }
}

template <class Sink>
void openFiles(const SearchBoard &b, const NodeState &node, const EvaluationWeights &w, Sink &sink) {
    int pawnFileMask = node.pawnFiles[WHITE] | node.pawnFiles[BLACK];
    // With a pawn on each of the eight files there is no open file to look for.
    if (pawnFileMask == 0xFF) return;
    // Open means free of pawns of both colours; a file with only enemy pawns does not count.
    auto onOpenFile = [&](int slot) {
        int s = squareOf(b, slot);
        return s >= 0 && !(pawnFileMask >> fileOf(s) & 1);
    };
    for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK})
        if (onOpenFile(slot)) sink.template add<TERM_OPEN_FILES>(w.openFileRook, 0);
    for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK})
        if (onOpenFile(slot)) sink.template add<TERM_OPEN_FILES>(0, w.openFileRook);
    if (onOpenFile(WHITE_QUEEN)) sink.template add<TERM_OPEN_FILES>(w.openFileQueen, 0);
    if (onOpenFile(BLACK_QUEEN)) sink.template add<TERM_OPEN_FILES>(0, w.openFileQueen);
}

// On one rank or file with nothing between them.
bool rooksConnected(const SearchBoard &b, int aRook, int hRook) {
    int from = squareOf(b, aRook), to = squareOf(b, hRook);
    if (from < 0 || to < 0) return false;
    // An empty Between mask reads as connected below, so squares that share no line must be turned
    // away before it is consulted.
    if (rankOf(from) != rankOf(to) && fileOf(from) != fileOf(to)) return false;
    return (Between[from][to] & (b.sideSquares[WHITE] | b.sideSquares[BLACK])) == 0;
}

template <class Sink>
void connectedRooks(const SearchBoard &b, const EvaluationWeights &w, Sink &sink) {
    if (rooksConnected(b, WHITE_A_ROOK, WHITE_H_ROOK)) sink.template add<TERM_CONNECTED_ROOKS>(w.connectedRooks, 0);
    if (rooksConnected(b, BLACK_A_ROOK, BLACK_H_ROOK)) sink.template add<TERM_CONNECTED_ROOKS>(0, w.connectedRooks);
}

template <class Sink>
void seventhRank(const SearchBoard &b, const EvaluationWeights &w, Sink &sink) {
    // Squares from 48 up are the seventh and eighth ranks, and both earn the bonus. An absent
    // piece's negative square fails here by itself, but would pass the black test below, hence the
    // check there.
    for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK, WHITE_QUEEN})
        if (squareOf(b, slot) >= 48) sink.template add<TERM_SEVENTH_RANK>(w.seventhRank, 0);
    for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK, BLACK_QUEEN})
        if (present(b, slot) && squareOf(b, slot) < 16) sink.template add<TERM_SEVENTH_RANK>(0, w.seventhRank);
}

template <class Sink>
void passerProximity(const SearchBoard &b, int whitePasser, int blackPasser, const EvaluationWeights &w, Sink &sink) {
    // A passer square of 0 means there is none, which is unambiguous because no pawn stands on a1.
    int wk = squareOf(b, WHITE_KING_SLOT), bk = squareOf(b, BLACK_KING_SLOT);
    const int enemy = w.passerProximity[0], own = w.passerProximity[1];
    // Counts from the fourth rank on and grows with the rank. For a passer on rank index 5 with
    // the enemy king 6 away and its own king 2 away, the term is (enemy * 5 - own * 2) * 5. The
    // black half counts ranks from the other end.
    if (whitePasser != 0 && rankOf(whitePasser) >= 3)
        sink.template add<TERM_PASSER_PROXIMITY>(
            (enemy * min5(kingDistance(bk, whitePasser)) - own * min5(kingDistance(wk, whitePasser))) *
                rankOf(whitePasser),
            0);
    if (blackPasser != 0 && rankOf(blackPasser) <= 4)
        sink.template add<TERM_PASSER_PROXIMITY>(
            0, (enemy * min5(kingDistance(wk, blackPasser)) - own * min5(kingDistance(bk, blackPasser))) *
                   (7 - rankOf(blackPasser)));
}

// The score of the pawns is White's less Black's, so the leading side may be worse there by at
// most tradePawnSlack. If Black had 7 pieces at the root and has 5 now, a leading White gets 2 *
// tradeBonus. At most one side is paid.
template <class Sink>
void tradeBonus(const EvaluationTables &tables, const NodeState &node, int pawnScore, const EvaluationWeights &w,
                Sink &sink) {
    // The side a pawn or more ahead is paid for every enemy piece exchanged since the root.
    if (node.materialBalance >= w.tradeLead && pawnScore >= -w.tradePawnSlack &&
        node.pieceCount[BLACK] < tables.rootPieceCount[BLACK])
        sink.template add<TERM_TRADES>(w.tradeBonus * (tables.rootPieceCount[BLACK] - node.pieceCount[BLACK]), 0);
    else if (node.materialBalance <= -w.tradeLead && pawnScore <= w.tradePawnSlack &&
             node.pieceCount[WHITE] < tables.rootPieceCount[WHITE])
        sink.template add<TERM_TRADES>(0, w.tradeBonus * (tables.rootPieceCount[WHITE] - node.pieceCount[WHITE]));
}

template <class Sink>
void blockedPasser(const SearchBoard &b, int whitePasser, int blackPasser, const EvaluationWeights &w, Sink &sink) {
    // The passer is one step from promotion, so the square ahead is still on the board: from 52 it
    // is 60. A piece of either colour on it counts as a block.
    if (whitePasser != 0 && rankOf(whitePasser) == 6 && b.board[whitePasser + 8] != EMPTY)
        sink.template add<TERM_BLOCKED_PASSER>(-w.blockedPasser, 0);
    if (blackPasser != 0 && rankOf(blackPasser) == 1 && b.board[blackPasser - 8] != EMPTY)
        sink.template add<TERM_BLOCKED_PASSER>(0, -w.blockedPasser);
}

// collectSums runs these terms in stage 3 alone. Both passers are squares, with 0 for none, and
// each block that uses one tests for that first.
template <class Sink>
void endgameTerms(const SearchBoard &b, const NodeState &node, int blackToMove, int whitePasser, int blackPasser,
                  const EvaluationWeights &w, Sink &sink) {
    const int wk = squareOf(b, WHITE_KING_SLOT), bk = squareOf(b, BLACK_KING_SLOT);
    const int W = whitePasser, B = blackPasser;

    // A lone minor piece cannot win against pawns.
    if (node.pawnCount[WHITE] == 0 && node.pawnCount[BLACK] > 0 && node.pieceCount[WHITE] == 1 &&
        node.pieceCount[BLACK] == 0) {
        // The side has exactly one piece here, so at most one of the four slots is filled; a rook
        // or queen matches none and costs nothing.
        if (present(b, WHITE_C_BISHOP) || present(b, WHITE_F_BISHOP))
            sink.template add<TERM_LONE_MINOR>(-w.loneMinor[0], 0);
        else if (present(b, WHITE_B_KNIGHT) || present(b, WHITE_G_KNIGHT))
            sink.template add<TERM_LONE_MINOR>(-w.loneMinor[1], 0);
    }
    if (node.pawnCount[BLACK] == 0 && node.pawnCount[WHITE] > 0 && node.pieceCount[BLACK] == 1 &&
        node.pieceCount[WHITE] == 0) {
        if (present(b, BLACK_C_BISHOP) || present(b, BLACK_F_BISHOP))
            sink.template add<TERM_LONE_MINOR>(0, -w.loneMinor[0]);
        else if (present(b, BLACK_B_KNIGHT) || present(b, BLACK_G_KNIGHT))
            sink.template add<TERM_LONE_MINOR>(0, -w.loneMinor[1]);
    }

    // A bishop that controls the passer's promotion square. Black promotes on the first rank, where
    // the odd files are light; White on the eighth, where the odd files are dark.
    const int promotion = w.bishopPromotionSquare;
    // The slot tells the bishop's colour: those from f1 and c8 run on light squares, those from c1
    // and f8 on dark. A black passer on the e-file (index 4) promotes on dark e1, so White's
    // c-bishop earns the bonus.
    if (B != 0) {
        if (present(b, WHITE_F_BISHOP) && (fileOf(B) & 1)) sink.template add<TERM_BISHOP_AND_PROMOTION>(promotion, 0);
        if (present(b, WHITE_C_BISHOP) && !(fileOf(B) & 1)) sink.template add<TERM_BISHOP_AND_PROMOTION>(promotion, 0);
    }
    if (W != 0) {
        if (present(b, BLACK_F_BISHOP) && (fileOf(W) & 1)) sink.template add<TERM_BISHOP_AND_PROMOTION>(0, promotion);
        if (present(b, BLACK_C_BISHOP) && !(fileOf(W) & 1)) sink.template add<TERM_BISHOP_AND_PROMOTION>(0, promotion);
    }

    // Pawns on both wings with one piece each: the kings' distance matters, for the side behind.
    if (node.pieceCount[WHITE] == 1 && node.pieceCount[BLACK] == 1 && node.materialBalance != 0 &&
        (node.pawnFiles[WHITE] & 0x03) && (node.pawnFiles[WHITE] & 0xC0) && (node.pawnFiles[BLACK] & 0x03) &&
        (node.pawnFiles[BLACK] & 0xC0)) {
        // Kings 2 apart give 5 units and kings 7 apart give none, so the side behind is rewarded
        // for keeping its king close to the other. The masks above ask each side for a pawn on the
        // a- or b-file and another on the g- or h-file.
        int term = (7 - kingDistance(wk, bk)) * w.wingEndingKings;
        if (node.materialBalance < 0)
            sink.template add<TERM_WING_ENDING_KINGS>(term, 0);
        else
            sink.template add<TERM_WING_ENDING_KINGS>(0, term);
    }

    // Rooks behind passed pawns.
    auto rookBehind = [&](int slot, int passer, bool below) {
        // Behind means on the side the pawn came from: lower squares for a white passer, higher
        // for a black one.
        int s = squareOf(b, slot);
        return s >= 0 && fileOf(s) == fileOf(passer) && (below ? s < passer : s > passer);
    };
    // The bonus goes to the rook's owner, whether it supports the passer or attacks it from
    // behind, and grows as the pawn advances.
    if (W != 0 && rankOf(W) >= 4) {
        int bonus = w.rookBehindPasser * rankOf(W);
        for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK})
            if (rookBehind(slot, W, true)) sink.template add<TERM_ROOK_BEHIND_PASSER>(bonus, 0);
        for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK})
            if (rookBehind(slot, W, true)) sink.template add<TERM_ROOK_BEHIND_PASSER>(0, bonus);
    }
    if (B != 0 && rankOf(B) <= 3) {
        int bonus = w.rookBehindPasser * (7 - rankOf(B));
        for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK})
            if (rookBehind(slot, B, false)) sink.template add<TERM_ROOK_BEHIND_PASSER>(bonus, 0);
        for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK})
            if (rookBehind(slot, B, false)) sink.template add<TERM_ROOK_BEHIND_PASSER>(0, bonus);
    }

    // A passer that a lone knight cannot catch while the king is outside its square.
    if (W != 0 && node.pieceCount[BLACK] == 1) {
        // If the single piece is not a knight, both squares are negative. The test knight >= 0
        // must therefore stay ahead of the distance lookup, which would otherwise get a negative
        // index.
        int knight = present(b, BLACK_G_KNIGHT) ? squareOf(b, BLACK_G_KNIGHT) : squareOf(b, BLACK_B_KNIGHT);
        int r = rankOf(W), t = blackToMove;
        // With the pawn on rank index 4 and White to move, the king is outside when it is below
        // rank index 4 or more than 3 files away; with Black to move each limit is one step wider.
        // The knight must then be more than 2 * 3 = 6 king steps from the promotion square.
        bool outside = rankOf(bk) < r - t || std::abs(fileOf(bk) - fileOf(W)) > 7 - r + t;
        if (knight >= 0 && outside && 2 * (7 - r) < kingDistance(56 + fileOf(W), knight))
            sink.template add<TERM_PASSER_AGAINST_KNIGHT>(w.passerAgainstKnight * r, 0);
    }
    if (B != 0 && node.pieceCount[WHITE] == 1) {
        int knight = present(b, WHITE_G_KNIGHT) ? squareOf(b, WHITE_G_KNIGHT) : squareOf(b, WHITE_B_KNIGHT);
        // The black passer has r steps to go, and White to move widens the king's reach by one:
        // with r = 2 the king is outside beyond rank index 3 or 3 files away. The knight must be
        // more than 4 king steps from the promotion square.
        int r = rankOf(B), u = r + (blackToMove ? 0 : 1);
        bool outside = rankOf(wk) > u || std::abs(fileOf(wk) - fileOf(B)) > u;
        if (knight >= 0 && outside && 2 * r < kingDistance(fileOf(B), knight))
            sink.template add<TERM_PASSER_AGAINST_KNIGHT>(0, w.passerAgainstKnight * (7 - r));
    }

    for (int slot : {WHITE_B_KNIGHT, WHITE_G_KNIGHT})
        if (present(b, slot)) sink.template add<TERM_ENDGAME_KNIGHTS>(-w.endgameKnight, 0);
    for (int slot : {BLACK_B_KNIGHT, BLACK_G_KNIGHT})
        if (present(b, slot)) sink.template add<TERM_ENDGAME_KNIGHTS>(0, -w.endgameKnight);

    if (present(b, WHITE_C_BISHOP) && present(b, WHITE_F_BISHOP)) sink.template add<TERM_BISHOP_PAIR>(w.bishopPair, 0);
    if (present(b, BLACK_C_BISHOP) && present(b, BLACK_F_BISHOP)) sink.template add<TERM_BISHOP_PAIR>(0, w.bishopPair);
}

// A group that the evaluation forms as one figure: the figure goes into its sum, and the breakdown
// records its sides.
template <EvaluationTerm T, class Sink, class Sides>
void addWhole(Sink &sink, int whole, Sides sides) {
    // The figure is added as the pattern functions give it, not rebuilt from the sides. The sides
    // come from a callable, so the search never spends time on them.
    sumOf(sink.sums, groupOf(T)) += whole;
    if constexpr (Sink::detailed) {
        const auto [white, black] = sides();
        sink.template record<T>(white, black);
    }
}

// Splits into sides what the node already carries as two running balances. It only records; adding
// here would count material and placement twice.
template <class Sink>
void recordMaterialAndPlacement(const SearchBoard &b, const EvaluationTables &tables, Sink &sink) {
    int material[2] = {0, 0}, placement[2] = {0, 0};
    for (int slot = 0; slot < 32; ++slot) {
        const int square = b.pieceSquare[slot], kind = b.pieceKind[slot];
        if (square < 0 || kind < KING || kind > BLACK_PAWN) continue;
        const int side = sideOfSlot(slot);
        // The king has a place on the tables but no material value to report.
        if (kind != KING) material[side] += b.pieceValue[slot];
        placement[side] += tables.pieceSquareTable[side][kind][square];
    }
    sink.template record<TERM_MATERIAL>(material[WHITE], material[BLACK]);
    sink.template record<TERM_PLACEMENT>(placement[WHITE], placement[BLACK]);
}

template <class Sink>
void recordPawnStructure(const SearchBoard &b, const NodeState &node, int blackToMove, const EvaluationWeights &w,
                         Sink &sink) {
    const PawnStructureParts parts = pawnStructureParts(b, node, blackToMove, w);
    sink.template record<TERM_DOUBLED_PAWNS>(parts.doubled[WHITE], parts.doubled[BLACK]);
    sink.template record<TERM_BACKWARD_PAWNS>(parts.backward[WHITE], parts.backward[BLACK]);
    // This part exists only as one figure for both sides, so it is recorded in full under White,
    // with a negative value when it favours Black.
    sink.template record<TERM_PAWN_FILES>(parts.pawnFiles, 0);
    sink.template record<TERM_PASSED_PAWNS>(parts.passers[WHITE], parts.passers[BLACK]);
    sink.template record<TERM_PAWN_ENDING>(parts.ending[WHITE], parts.ending[BLACK]);
}

template <class Sink>
void recordMobility(const SearchBoard &b, const EvaluationWeights &w, Sink &sink) {
    // While evaluationKnowledgeOn is off, the three mobility terms stay at zero in the breakdown.
    if (!evaluationKnowledgeOn) return;
    const SideMobility white = sideMobility(b, WHITE, w), black = sideMobility(b, BLACK, w);
    const int unit = w.mobilityUnit;
    sink.template record<TERM_MOBILITY>(unit * white.reached, unit * black.reached);
    // hitHalves already counts in halves, so the product goes to recordHalves; record would double
    // it. The cast makes the multiplication run in 64 bits from the start.
    sink.template recordHalves<TERM_HITS>(int64_t{unit} * w.hitHalves * white.hits,
                                          int64_t{unit} * w.hitHalves * black.hits);
    sink.template record<TERM_KING_ZONE>(unit * zoneAttack(white, w), unit * zoneAttack(black, w));
}

// The sums are built in the sink's own record, which the callers return: a copy of the record
// would read the figures back at once over the narrower stores that wrote them.
template <class Sink>
void collectSums(const EvaluationState &state, int blackToMove, NodeState &node, Sink &sink) {
    const SearchBoard &b = state.board;
    const EvaluationWeights &w = state.weights;
    const int stage = node.gameStage;
    EvaluationSums &sums = sink.sums;
    // Overwrites the whole record, so nothing a caller put there survives. Material and placement
    // start from the node's balances; the other sums start at 0.
    sums = EvaluationSums{node.materialBalance, node.placementScore, 0, 0, 0};
    if constexpr (Sink::detailed) recordMaterialAndPlacement(b, state.tables, sink);

    if (stage <= 2) {
        addWhole<TERM_DEVELOPMENT>(sink, developmentPatterns(b, node, w), [&] {
            const PatternSides p = patternSides(b, PatternGroup::Development, w);
            return std::pair{p.white, p.black};
        });
        addWhole<TERM_CASTLING>(sink, castlingState(node, w), [&] {
            return std::pair{castlingStateOf(node, WHITE, w), castlingStateOf(node, BLACK, w)};
        });
    }
    if (stage <= 1) earlySorties(b, node, w, sink);
    if (stage <= 2)
        addWhole<TERM_QUEENS_AND_KINGS>(sink, queensAgainstKings(b, node, w), [&] {
            return std::pair{queenNearKings(b, WHITE, w), queenNearKings(b, BLACK, w)};
        });
    if (stage <= 3) {
        addWhole<TERM_TRAPPED_PIECES>(sink, trappedPieces(b, node, w), [&] {
            const PatternSides p = patternSides(b, PatternGroup::TrappedPieces, w);
            return std::pair{p.white, p.black};
        });
        openFiles(b, node, w, sink);
    }
    if (stage <= 2)
        addWhole<TERM_KING_ATTACK>(sink, kingShelterAndAttack(b, node, w), [&] {
            return std::pair{kingAttack(b, WHITE, node, w), kingAttack(b, BLACK, node, w)};
        });
    if (stage >= 1 && stage <= 3) connectedRooks(b, w, sink);
    if (stage >= 2 && stage <= 3) {
        seventhRank(b, w, sink);
        addWhole<TERM_TRAPPED_ROOKS>(sink, trappedRooks(b, node, w), [&] {
            const PatternSides p = patternSides(b, PatternGroup::TrappedRooks, w);
            return std::pair{p.white, p.black};
        });
    }

    // evaluatePawns gets both squares to fill in, and the passer terms below depend on them, so it
    // must run first. In stage 5 it is skipped and they stay 0, meaning no passers.
    int whitePasser = 0, blackPasser = 0;
    if (stage <= 4) {
        // Assigns rather than adds: a term of the pawn group that ran earlier would be lost.
        sums.pawns = evaluatePawns(b, node, blackToMove, whitePasser, blackPasser, w, state.pawnTable);
        if constexpr (Sink::detailed) recordPawnStructure(b, node, blackToMove, w, sink);
    }
    // Taken before the quarter is added below, so tradePawnSlack is measured against the plain
    // pawn score.
    const int pawnScore = sums.pawns;
    if (stage >= 3 && stage <= 4) passerProximity(b, whitePasser, blackPasser, w, sink);
    tradeBonus(state.tables, node, pawnScore, w, sink);
    if (stage <= 3) blockedPasser(b, whitePasser, blackPasser, w, sink);

    if (stage <= 2) {
        sums.mobility = evaluateMobility(b, w);
        if constexpr (Sink::detailed) recordMobility(b, w, sink);
        // The division drops the fraction toward zero: 10 becomes 12 and -10 becomes -12.
        // weightedTotal later applies its own five quarters on top.
        sums.pawns += sums.pawns / 4;
        sums.placement += sums.placement / 4;
    } else if (stage == 3) {
        endgameTerms(b, node, blackToMove, whitePasser, blackPasser, w, sink);
        sums.pawns += sums.pawns / 4;
    } else if (stage == 4) {
        sums.pawns += sums.pawns / 4;
    } else {
        // Replaces the material balance instead of adding to it.
        sums.base = evaluatePawnlessEnding(b, state.tables.whiteDrawScore, node, w);
        // Material is already recorded, so only the difference is noted here; the two together
        // give the new base.
        if constexpr (Sink::detailed) sink.template record<TERM_PAWNLESS_ENDING>(sums.base - node.materialBalance, 0);
        // Drops the placement the node brought in and whatever was added above, such as trades in
        // these groups, so weightedTotal returns the base alone.
        sums.placement = sums.pawns = sums.mobility = sums.pattern = 0;
    }
}

}  // namespace

// Like the other add functions below, runs one term with the built-in weights and adds it to sums
// that already hold values. The stage is not tested here, as collectSums does that for itself; the
// caller decides whether the term applies.
void addEarlySorties(const SearchBoard &b, const NodeState &node, EvaluationSums &sums) {
    SumsOnly sink{sums};
    earlySorties(b, node, BUILTIN_WEIGHTS, sink);
}

void addOpenFiles(const SearchBoard &b, const NodeState &node, EvaluationSums &sums) {
    SumsOnly sink{sums};
    openFiles(b, node, BUILTIN_WEIGHTS, sink);
}

void addConnectedRooks(const SearchBoard &b, EvaluationSums &sums) {
    SumsOnly sink{sums};
    connectedRooks(b, BUILTIN_WEIGHTS, sink);
}

void addSeventhRank(const SearchBoard &b, EvaluationSums &sums) {
    SumsOnly sink{sums};
    seventhRank(b, BUILTIN_WEIGHTS, sink);
}

void addPasserProximity(const SearchBoard &b, int whitePasser, int blackPasser, EvaluationSums &sums) {
    SumsOnly sink{sums};
    passerProximity(b, whitePasser, blackPasser, BUILTIN_WEIGHTS, sink);
}

void addTradeBonus(const EvaluationTables &tables, const NodeState &node, int pawnScore, EvaluationSums &sums) {
    SumsOnly sink{sums};
    tradeBonus(tables, node, pawnScore, BUILTIN_WEIGHTS, sink);
}

void addBlockedPasser(const SearchBoard &b, int whitePasser, int blackPasser, EvaluationSums &sums) {
    SumsOnly sink{sums};
    blockedPasser(b, whitePasser, blackPasser, BUILTIN_WEIGHTS, sink);
}

void addEndgameTerms(const SearchBoard &b, const NodeState &node, int blackToMove, int whitePasser, int blackPasser,
                     EvaluationSums &sums) {
    SumsOnly sink{sums};
    endgameTerms(b, node, blackToMove, whitePasser, blackPasser, BUILTIN_WEIGHTS, sink);
}

// The four sums are joined before the division, so a fraction is lost only once: a base of 100 and
// 10 in the others give 100 + 50 / 4 = 112.
int weightedTotal(const EvaluationSums &sums) {
    return sums.base + (5 * (sums.pawns + sums.mobility + sums.pattern + sums.placement)) / 4;
}

int finishEvaluation(const EvaluationSums &sums, int stage, int blackToMove) {
    int total = weightedTotal(sums);
    // The pawnless ending keeps its exact figure, 0 included; neither the steps nor the 1 below
    // apply.
    if (stage == 5) return blackToMove ? -total : total;
    // Coarse steps keep small differences from steering the search; a tiny positive total is 1
    // for either side, so that a balanced position never reads as an exact 0.
    if (total >= 0 && total <= 7) return 1;
    // Clearing the low bits rounds downward, not toward zero: 13 becomes 8, while -13 becomes -16
    // and -3 becomes -8. Above 1600 the step is 16, so 1610 becomes 1600. It must come before the
    // sign change, or a position would round differently depending on who is to move.
    total &= std::abs(total) <= 1600 ? ~7 : ~15;
    return blackToMove ? -total : total;
}

EvaluationSums evaluationSums(const EvaluationState &state, int blackToMove, NodeState &node) {
    // The pawn entry is read after the pattern terms; fetch it now.
    if (state.pawnTable != nullptr) __builtin_prefetch(&state.pawnTable->slotOf(node.pawnKey, blackToMove));
    classifyStage(node, state.weights);
    // Needs no starting values, because collectSums assigns the whole record before it adds
    // anything.
    EvaluationSums sums;
    SumsOnly sink{sums};
    collectSums(state, blackToMove, node, sink);
    return sums;
}

EvaluationBreakdown evaluationBreakdown(const EvaluationState &state, int blackToMove, NodeState &node) {
    classifyStage(node, state.weights);
    EvaluationBreakdown breakdown{};
    // Set before collectSums, since the sink looks up its weights by this stage while the terms
    // are recorded.
    breakdown.stage = node.gameStage;
    breakdown.blackToMove = blackToMove;
    // The sink refers to the breakdown's own sums, so they are complete in it when the score is
    // formed.
    BreakdownSink sink{breakdown.sums, breakdown};
    collectSums(state, blackToMove, node, sink);
    breakdown.score = finishEvaluation(breakdown.sums, breakdown.stage, blackToMove);
    return breakdown;
}

namespace {

int evaluateAfresh(const EvaluationState &state, int blackToMove, NodeState &node) {
    const EvaluationSums sums = evaluationSums(state, blackToMove, node);
    return finishEvaluation(sums, node.gameStage, blackToMove);
}

}  // namespace

int evaluate(EvaluationState &state, int blackToMove, NodeState &node) {
    // The stored score is from the mover's point of view, so the side to move takes part in the
    // key.
    const uint64_t key = state.cache.key(state.board, node, blackToMove);
    EvaluationCacheEntry &entry = state.cache.entry(key);
#if TORVANE_CHECKING
    // Both are read before the store below overwrites the entry. This build evaluates even on a
    // hit and aborts when the stored score differs, so a state the key fails to tell apart shows
    // up at once.
    const bool known = entry.holds(key);
    const int knownScore = entry.score();
    const int score = evaluateAfresh(state, blackToMove, node);
    if (known && knownScore != score) {
        std::fprintf(stderr, "evaluation cache: stored %d, evaluated %d\n", knownScore, score);
        std::abort();
    }
#else
    if (entry.holds(key)) {
        // A hit skips evaluationSums, which would have set the stage, so it is set here;
        // node.gameStage is thus current after evaluate on either path.
        classifyStage(node, state.weights);
        return entry.score();
    }
    const int score = evaluateAfresh(state, blackToMove, node);
#endif
    // Replaces whatever the entry held, so a position that shares it is evaluated again when it
    // next comes up.
    entry.store(key, score);
    return score;
}
