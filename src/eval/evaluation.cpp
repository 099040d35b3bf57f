/*
 * Scores the position on a search's board for the side to move. evaluate first looks in the cache;
 * on a miss evaluationSums settles the game stage, which decides the terms that run, and collects
 * them in five partial sums kept in White's view. finishEvaluation then weighs the sums, rounds
 * the total and turns its sign when Black is to move. Pawn structure has to be evaluated before
 * the passer terms, because it supplies the two passer squares they read. Squares run from 0 on a1
 * to 63 on h8, rank by rank.
 */
#include "eval/evaluation.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "board/attack_sets.h"
#include "board/move_tables.h"
#include "eval/evaluation_cache.h"
#include "eval/evaluation_preparation.h"
#include "eval/search_board.h"

#include "eval/evaluation_state.h"
#include "eval/king_safety.h"
#include "eval/mobility.h"
#include "eval/pawn_hash_table.h"
#include "eval/pawn_structure.h"
#include "eval/pawnless_ending.h"
#include "eval/piece_patterns.h"

namespace {

// A slot whose piece is off the board holds a negative square. Callers of squareOf must test for
// that or use a comparison that rules it out.
bool present(const SearchBoard &b, int slot) { return b.pieceSquare[slot] >= 0; }
int squareOf(const SearchBoard &b, int slot) { return b.pieceSquare[slot]; }
int min5(int x) { return x < 5 ? x : 5; }
int kingDistance(int a, int b) { return KingDistance[a][b]; }

// Indexes into pieceSquare. A Black slot is the matching White slot plus 16, so the two A rooks
// are 2 and 18.
constexpr int WHITE_QUEEN = 1, WHITE_A_ROOK = 2, WHITE_H_ROOK = 3, WHITE_C_BISHOP = 4, WHITE_F_BISHOP = 5,
              WHITE_B_KNIGHT = 6, WHITE_G_KNIGHT = 7;
constexpr int BLACK_QUEEN = 17, BLACK_A_ROOK = 18, BLACK_H_ROOK = 19, BLACK_C_BISHOP = 20, BLACK_F_BISHOP = 21,
              BLACK_B_KNIGHT = 22, BLACK_G_KNIGHT = 23;

}  // namespace

// The tests run in rising order and a later match overrides an earlier one, so their order is part
// of the rule. With 8 pieces and 10 pawns the stage is 2, but it becomes 3 once both sides'
// non-pawn material is below 6600.
int stageOf(const int32_t castleKingside[2], const int32_t castleQueenside[2], const int32_t pieceCount[2],
            const int32_t pawnCount[2], const int32_t nonPawnMaterial[2]) {
    int stage = 0;
    if (castleKingside[WHITE] != CASTLING_POSSIBLE && castleKingside[BLACK] != CASTLING_POSSIBLE &&
        castleQueenside[WHITE] != CASTLING_POSSIBLE && castleQueenside[BLACK] != CASTLING_POSSIBLE)
        stage = 1;
    int pawns = pawnCount[WHITE] + pawnCount[BLACK];
    // Kings are not in pieceCount, so a full board has 14 pieces here.
    int pieces = pieceCount[WHITE] + pieceCount[BLACK];
    if (pawns < 12 || pieces < 10) stage = 2;
    if (nonPawnMaterial[WHITE] < 6600 && nonPawnMaterial[BLACK] < 6600) stage = 3;
    if (pieces == 0) stage = 4;
    // Bare kings pass this test as well as the next one and end in stage 5.
    if (pawns == 0 && pieces <= 4) stage = 5;
    return stage;
}

void classifyStage(NodeState &node) {
    node.gameStage =
        stageOf(node.castleKingside, node.castleQueenside, node.pieceCount, node.pawnCount, node.nonPawnMaterial);
}

// Charges a queen or rook that leaves home while the board is still full. The queen's charge grows
// with the enemy pieces left to harass it: against seven pieces it is 12 * 7 = 84.
void addEarlySorties(const SearchBoard &b, const NodeState &node, EvaluationSums &sums) {
    if (present(b, WHITE_QUEEN) && squareOf(b, WHITE_QUEEN) >= 16) sums.placement -= 12 * node.pieceCount[BLACK];
    if (present(b, BLACK_QUEEN) && squareOf(b, BLACK_QUEEN) < 48) sums.placement += 12 * node.pieceCount[WHITE];
    int pawnFileMask = node.pawnFiles[WHITE] | node.pawnFiles[BLACK];
    for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK}) {
        int s = squareOf(b, slot);
        // A captured rook's negative square fails s >= 24, so no separate test is needed and
        // fileOf is not reached. A rook on a file without pawns is not charged.
        if (s >= 24 && (pawnFileMask >> fileOf(s) & 1)) sums.placement -= 100;
    }
    for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK}) {
        int s = squareOf(b, slot);
        // The lower bound matters here: a captured rook's negative square would otherwise pass s <
        // 48.
        if (s >= 0 && s < 48 && (pawnFileMask >> fileOf(s) & 1)) sums.placement += 100;
    }
}

void addOpenFiles(const SearchBoard &b, const NodeState &node, EvaluationSums &sums) {
    int pawnFileMask = node.pawnFiles[WHITE] | node.pawnFiles[BLACK];
    // Bit f of the mask is set when either side has a pawn on file f, so 0xFF means that no file
    // is open and no term can apply.
    if (pawnFileMask == 0xFF) return;
    auto onOpenFile = [&](int slot) {
        int s = squareOf(b, slot);
        return s >= 0 && !(pawnFileMask >> fileOf(s) & 1);
    };
    for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK})
        if (onOpenFile(slot)) sums.pattern += 45;
    for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK})
        if (onOpenFile(slot)) sums.pattern -= 45;
    if (onOpenFile(WHITE_QUEEN)) sums.pattern += 25;
    if (onOpenFile(BLACK_QUEEN)) sums.pattern -= 25;
}

namespace {
// On one rank or file with nothing between them.
bool rooksConnected(const SearchBoard &b, int aRook, int hRook) {
    int from = squareOf(b, aRook), to = squareOf(b, hRook);
    if (from < 0 || to < 0) return false;
    // The squares must share a line before Between is consulted, since two unrelated squares could
    // also have nothing between them.
    if (rankOf(from) != rankOf(to) && fileOf(from) != fileOf(to)) return false;
    return (Between[from][to] & (b.sideSquares[WHITE] | b.sideSquares[BLACK])) == 0;
}
}  // namespace

void addConnectedRooks(const SearchBoard &b, EvaluationSums &sums) {
    if (rooksConnected(b, WHITE_A_ROOK, WHITE_H_ROOK)) sums.pattern += 40;
    if (rooksConnected(b, BLACK_A_ROOK, BLACK_H_ROOK)) sums.pattern -= 40;
}

// Rewards rooks and queens on the enemy's two back ranks. White's comparison already rejects a
// negative square, while Black's needs the explicit presence test.
void addSeventhRank(const SearchBoard &b, EvaluationSums &sums) {
    for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK, WHITE_QUEEN})
        if (squareOf(b, slot) >= 48) sums.pattern += 50;
    for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK, BLACK_QUEEN})
        if (present(b, slot) && squareOf(b, slot) < 16) sums.pattern -= 50;
}

// Values a passer by how far the enemy king is from it and how near its own king stands,
// multiplied by the ranks it has advanced. Distances count up to 5. A White passer on e6 with the
// Black king 4 steps away and the White king 1 step away gives (5 * 4 - 2 * 1) * 5 = 90. Square 0
// can mean no passer because a pawn never stands on a1.
void addPasserProximity(const SearchBoard &b, int whitePasser, int blackPasser, EvaluationSums &sums) {
    int wk = squareOf(b, WHITE_KING_SLOT), bk = squareOf(b, BLACK_KING_SLOT);
    if (whitePasser != 0 && rankOf(whitePasser) >= 3)
        sums.pattern +=
            (5 * min5(kingDistance(bk, whitePasser)) - 2 * min5(kingDistance(wk, whitePasser))) * rankOf(whitePasser);
    if (blackPasser != 0 && rankOf(blackPasser) <= 4)
        sums.pattern -= (5 * min5(kingDistance(wk, blackPasser)) - 2 * min5(kingDistance(bk, blackPasser))) *
                        (7 - rankOf(blackPasser));
}

// Compares the enemy's pieces now with those at the root. If Black had 5 at the root and has 3
// now, a White lead of 400 earns 160. The lead does not count when the pawn score is more than 200
// against the leader.
void addTradeBonus(const EvaluationTables &tables, const NodeState &node, int pawnScore, EvaluationSums &sums) {
    // The side a pawn or more ahead is paid for every enemy piece exchanged since the root.
    if (node.materialBalance >= 400 && pawnScore >= -200 && node.pieceCount[BLACK] < tables.rootPieceCount[BLACK])
        sums.pattern += 80 * (tables.rootPieceCount[BLACK] - node.pieceCount[BLACK]);
    else if (node.materialBalance <= -400 && pawnScore <= 200 && node.pieceCount[WHITE] < tables.rootPieceCount[WHITE])
        sums.pattern -= 80 * (tables.rootPieceCount[WHITE] - node.pieceCount[WHITE]);
}

void addBlockedPasser(const SearchBoard &b, int whitePasser, int blackPasser, EvaluationSums &sums) {
    // The rank test comes first and also keeps whitePasser + 8 on the board. A piece of either
    // colour counts as the blocker.
    if (whitePasser != 0 && rankOf(whitePasser) == 6 && b.board[whitePasser + 8] != EMPTY) sums.pattern -= 99;
    if (blackPasser != 0 && rankOf(blackPasser) == 1 && b.board[blackPasser - 8] != EMPTY) sums.pattern += 99;
}

// Runs in stage 3, before the pawn sum is scaled, so that what it adds to sums.pawns is scaled
// too. Terms added to base keep their face value, as weightedTotal leaves that sum unscaled.
void addEndgameTerms(const SearchBoard &b, const NodeState &node, int blackToMove, int whitePasser, int blackPasser,
                     EvaluationSums &sums) {
    const int wk = squareOf(b, WHITE_KING_SLOT), bk = squareOf(b, BLACK_KING_SLOT);
    const int W = whitePasser, B = blackPasser;

    // A lone minor piece cannot win against pawns.
    if (node.pawnCount[WHITE] == 0 && node.pawnCount[BLACK] > 0 && node.pieceCount[WHITE] == 1 &&
        node.pieceCount[BLACK] == 0) {
        // The charge falls on the side with the extra piece, because without pawns of its own that
        // piece cannot force a win.
        if (present(b, WHITE_C_BISHOP) || present(b, WHITE_F_BISHOP))
            sums.base -= 640;
        else if (present(b, WHITE_B_KNIGHT) || present(b, WHITE_G_KNIGHT))
            sums.base -= 440;
    }
    if (node.pawnCount[BLACK] == 0 && node.pawnCount[WHITE] > 0 && node.pieceCount[BLACK] == 1 &&
        node.pieceCount[WHITE] == 0) {
        if (present(b, BLACK_C_BISHOP) || present(b, BLACK_F_BISHOP))
            sums.base += 640;
        else if (present(b, BLACK_B_KNIGHT) || present(b, BLACK_G_KNIGHT))
            sums.base += 440;
    }

    // A bishop that controls the passer's promotion square. Black promotes on the first rank, where
    // the odd files are light; White on the eighth, where the odd files are dark.
    if (B != 0) {
        // The slot stands for the bishop's square colour: the f1 bishop runs on light squares and
        // the c1 bishop on dark ones. A Black passer on the b-file promotes on b1, a light square,
        // so the F bishop earns the 80.
        if (present(b, WHITE_F_BISHOP) && (fileOf(B) & 1)) sums.pattern += 80;
        if (present(b, WHITE_C_BISHOP) && !(fileOf(B) & 1)) sums.pattern += 80;
    }
    if (W != 0) {
        // Black's bishops are the other way round: the f8 bishop is dark and the c8 bishop light.
        if (present(b, BLACK_F_BISHOP) && (fileOf(W) & 1)) sums.pattern -= 80;
        if (present(b, BLACK_C_BISHOP) && !(fileOf(W) & 1)) sums.pattern -= 80;
    }

    // Pawns on both wings with one piece each: the kings' distance matters.
    if (node.pieceCount[WHITE] == 1 && node.pieceCount[BLACK] == 1 && node.materialBalance != 0 &&
        (node.pawnFiles[WHITE] & 0x03) && (node.pawnFiles[WHITE] & 0xC0) && (node.pawnFiles[BLACK] & 0x03) &&
        (node.pawnFiles[BLACK] & 0xC0)) {
        // The term grows as the kings come closer and goes to the side that is behind in material.
        // At distance 2 it is (7 - 2) * 16 = 80.
        int term = (7 - kingDistance(wk, bk)) * 16;
        sums.pattern += node.materialBalance < 0 ? term : -term;
    }

    // Rooks behind passed pawns.
    auto rookBehind = [&](int slot, int passer, bool below) {
        int s = squareOf(b, slot);
        // On one file the order of square numbers is the order of ranks, so comparing squares is
        // enough. Behind means below a White passer and above a Black one, whichever side owns the
        // rook.
        return s >= 0 && fileOf(s) == fileOf(passer) && (below ? s < passer : s > passer);
    };
    if (W != 0 && rankOf(W) >= 4) {
        int bonus = 6 * rankOf(W);
        for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK})
            if (rookBehind(slot, W, true)) sums.base += bonus;
        for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK})
            if (rookBehind(slot, W, true)) sums.base -= bonus;
    }
    if (B != 0 && rankOf(B) <= 3) {
        int bonus = 6 * (7 - rankOf(B));
        for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK})
            if (rookBehind(slot, B, false)) sums.base += bonus;
        for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK})
            if (rookBehind(slot, B, false)) sums.base -= bonus;
    }

    // A passer that a lone knight cannot catch while the king is outside its square.
    if (W != 0 && node.pieceCount[BLACK] == 1) {
        int knight = present(b, BLACK_G_KNIGHT) ? squareOf(b, BLACK_G_KNIGHT) : squareOf(b, BLACK_B_KNIGHT);
        // t gives the Black king one extra step when Black is to move. With a White passer on a6
        // and White to move, the king is outside if it stands below the sixth rank or more than 2
        // files away.
        int r = rankOf(W), t = blackToMove;
        bool outside = rankOf(bk) < r - t || std::abs(fileOf(bk) - fileOf(W)) > 7 - r + t;
        // The knight's distance is measured in king steps to the promotion square and must exceed
        // twice the pawn's remaining moves. For the pawn on a6 that means more than 4 steps from
        // a8, and the term is 600 * 5 = 3000.
        if (knight >= 0 && outside && 2 * (7 - r) < kingDistance(56 + fileOf(W), knight)) sums.pawns += 600 * r;
    }
    if (B != 0 && node.pieceCount[WHITE] == 1) {
        int knight = present(b, WHITE_G_KNIGHT) ? squareOf(b, WHITE_G_KNIGHT) : squareOf(b, WHITE_B_KNIGHT);
        // The mirror of the case above: u is the passer's distance from the first rank, plus one
        // step for the White king when White is to move.
        int r = rankOf(B), u = r + (blackToMove ? 0 : 1);
        bool outside = rankOf(wk) > u || std::abs(fileOf(wk) - fileOf(B)) > u;
        if (knight >= 0 && outside && 2 * r < kingDistance(fileOf(B), knight)) sums.pawns -= 600 * (7 - r);
    }

    // With few pieces left, knights lose a little value and a bishop pair gains.
    for (int slot : {WHITE_B_KNIGHT, WHITE_G_KNIGHT})
        if (present(b, slot)) sums.pattern -= 40;
    for (int slot : {BLACK_B_KNIGHT, BLACK_G_KNIGHT})
        if (present(b, slot)) sums.pattern += 40;

    if (present(b, WHITE_C_BISHOP) && present(b, WHITE_F_BISHOP)) sums.pattern += 75;
    if (present(b, BLACK_C_BISHOP) && present(b, BLACK_F_BISHOP)) sums.pattern -= 75;
}

int weightedTotal(const EvaluationSums &sums) {
    // Multiplying before dividing keeps the fraction of the whole group, and the division
    // truncates toward zero. A base of 400 with other terms of 20 gives 400 + 100 / 4 = 425.
    return sums.base + (5 * (sums.pawns + sums.mobility + sums.pattern + sums.placement)) / 4;
}

int finishEvaluation(const EvaluationSums &sums, int stage, int blackToMove) {
    int total = weightedTotal(sums);
    // The pawnless score is returned exactly, so that a draw score is not disturbed by rounding.
    if (stage == 5) return blackToMove ? -total : total;
    // Coarse steps keep small differences from steering the search; a tiny positive total is 1
    // for either side, so that a balanced position never reads as an exact 0.
    if (total >= 0 && total <= 7) return 1;
    // Clearing low bits rounds down for negative totals too: 13 becomes 8 and -3 becomes -8. The
    // sign is turned afterwards, so both sides to move share one set of rounded values.
    total &= std::abs(total) <= 1600 ? ~7 : ~15;
    return blackToMove ? -total : total;
}

EvaluationSums evaluationSums(const EvaluationState &state, int blackToMove, NodeState &node) {
    const SearchBoard &b = state.board;
    // The pawn entry is read after the pattern terms; fetch it now.
    if (pawnHashTable != nullptr) __builtin_prefetch(&pawnHashSlotOf(node.pawnKey, blackToMove));
    // The stage must be settled first, as it gates the terms below and is what evaluateAfresh
    // passes on to finishEvaluation.
    classifyStage(node);
    const int stage = node.gameStage;
    EvaluationSums sums{node.materialBalance, node.placementScore, 0, 0, 0};

    if (stage <= 2) {
        sums.pattern += developmentPatterns(b, node);
        sums.pattern += castlingState(node);
    }
    if (stage <= 1) addEarlySorties(b, node, sums);
    if (stage <= 2) sums.pattern += queensAgainstKings(b, node);
    if (stage <= 3) {
        sums.pattern += trappedPieces(b, node);
        addOpenFiles(b, node, sums);
    }
    if (stage <= 2) sums.pattern += kingShelterAndAttack(b, node);
    if (stage >= 1 && stage <= 3) addConnectedRooks(b, sums);
    if (stage >= 2 && stage <= 3) {
        addSeventhRank(b, sums);
        sums.pattern += trappedRooks(b, node);
    }

    int whitePasser = 0, blackPasser = 0;
    // evaluatePawns also fills in the two passer squares. In stage 5 it is skipped, and both stay
    // 0 for no passer.
    if (stage <= 4) sums.pawns = evaluatePawns(b, node, blackToMove, whitePasser, blackPasser);
    const int pawnScore = sums.pawns;
    if (stage >= 3 && stage <= 4) addPasserProximity(b, whitePasser, blackPasser, sums);
    addTradeBonus(state.tables, node, pawnScore, sums);
    if (stage <= 3) addBlockedPasser(b, whitePasser, blackPasser, sums);

    if (stage <= 2) {
        sums.mobility = evaluateMobility(b);
        // This quarter comes on top of the five quarters in weightedTotal: a pawn score of 80
        // becomes 100 here and counts 125 in the end.
        sums.pawns += sums.pawns / 4;
        sums.placement += sums.placement / 4;
    } else if (stage == 3) {
        addEndgameTerms(b, node, blackToMove, whitePasser, blackPasser, sums);
        sums.pawns += sums.pawns / 4;
    } else if (stage == 4) {
        sums.pawns += sums.pawns / 4;
    } else {
        // The ending's own score replaces everything gathered so far, including the material
        // balance, so the other four sums are cleared.
        sums.base = evaluatePawnlessEnding(b, state.tables.whiteDrawScore, node);
        sums.placement = sums.pawns = sums.mobility = sums.pattern = 0;
    }
    return sums;
}

namespace {

int evaluateAfresh(const EvaluationState &state, int blackToMove, NodeState &node) {
    const EvaluationSums sums = evaluationSums(state, blackToMove, node);
    return finishEvaluation(sums, node.gameStage, blackToMove);
}

}  // namespace

// Each key maps to one entry, and a new score overwrites whatever was there. The entry stores the
// full key, so a different position that shares the index is a miss.
int evaluate(EvaluationState &state, int blackToMove, NodeState &node) {
    const uint64_t key = state.cache.key(state.board, node, blackToMove);
    EvaluationCacheEntry &entry = state.cache.entry(key);
#if TORVANE_CHECKING
    // The checking build evaluates even on a hit and stops on a difference, which shows that the
    // score depends on something the key does not cover.
    const bool known = entry.key == key;
    const int knownScore = entry.score;
    const int score = evaluateAfresh(state, blackToMove, node);
    if (known && knownScore != score) {
        std::fprintf(stderr, "evaluation cache: stored %d, evaluated %d\n", knownScore, score);
        std::abort();
    }
#else
    if (entry.key == key) {
        // A hit skips evaluationSums, so the node's stage has to be set here for callers that read
        // it afterwards.
        classifyStage(node);
        return entry.score;
    }
    const int score = evaluateAfresh(state, blackToMove, node);
#endif
    entry.key = key;
    entry.score = score;
    return score;
}
