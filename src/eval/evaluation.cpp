#include "eval/evaluation.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "board/attack_sets.h"
#include "board/move_tables.h"
#include "eval/evaluation_cache.h"
#include "eval/evaluation_preparation.h"
#include "eval/search_board.h"

#if __has_include("eval/pawn_structure.h")
#include "eval/pawn_hash_table.h"
#include "eval/pawn_structure.h"
#define TORVANE_PAWN_STRUCTURE 1
#endif
#if __has_include("eval/piece_patterns.h")
#include "eval/piece_patterns.h"
#define TORVANE_PIECE_PATTERNS 1
#endif
#if __has_include("eval/king_safety.h")
#include "eval/king_safety.h"
#define TORVANE_KING_SAFETY 1
#endif
#if __has_include("eval/mobility.h")
#include "eval/mobility.h"
#define TORVANE_MOBILITY 1
#endif
#if __has_include("eval/pawnless_ending.h")
#include "eval/pawnless_ending.h"
#define TORVANE_PAWNLESS_ENDING 1
#endif

namespace {

const SearchBoard &sb = searchBoard;

bool present(int slot) { return sb.pieceSquare[slot] >= 0; }
int squareOf(int slot) { return sb.pieceSquare[slot]; }
int min5(int x) { return x < 5 ? x : 5; }
int kingDistance(int a, int b) { return KingDistance[a][b]; }

constexpr int WHITE_QUEEN = 1, WHITE_A_ROOK = 2, WHITE_H_ROOK = 3, WHITE_C_BISHOP = 4, WHITE_F_BISHOP = 5,
              WHITE_B_KNIGHT = 6, WHITE_G_KNIGHT = 7;
constexpr int BLACK_QUEEN = 17, BLACK_A_ROOK = 18, BLACK_H_ROOK = 19, BLACK_C_BISHOP = 20, BLACK_F_BISHOP = 21,
              BLACK_B_KNIGHT = 22, BLACK_G_KNIGHT = 23;

}  // namespace

int stageOf(const int32_t castleKingside[2], const int32_t castleQueenside[2], const int32_t pieceCount[2],
            const int32_t pawnCount[2], const int32_t nonPawnMaterial[2]) {
    int stage = 0;
    if (castleKingside[WHITE] != 0 && castleKingside[BLACK] != 0 && castleQueenside[WHITE] != 0 &&
        castleQueenside[BLACK] != 0)
        stage = 1;
    int pawns = pawnCount[WHITE] + pawnCount[BLACK];
    int pieces = pieceCount[WHITE] + pieceCount[BLACK];
    if (pawns < 12 || pieces < 10) stage = 2;
    if (nonPawnMaterial[WHITE] < 6600 && nonPawnMaterial[BLACK] < 6600) stage = 3;
    if (pieces == 0) stage = 4;
    if (pawns == 0 && pieces <= 4) stage = 5;
    return stage;
}

void classifyStage(NodeState &node) {
    node.gameStage =
        stageOf(node.castleKingside, node.castleQueenside, node.pieceCount, node.pawnCount, node.nonPawnMaterial);
}

void addEarlySorties(const NodeState &node, EvaluationSums &sums) {
    if (present(WHITE_QUEEN) && squareOf(WHITE_QUEEN) >= 16) sums.placement -= 12 * node.pieceCount[BLACK];
    if (present(BLACK_QUEEN) && squareOf(BLACK_QUEEN) < 48) sums.placement += 12 * node.pieceCount[WHITE];
    int pawnFileMask = node.pawnFiles[WHITE] | node.pawnFiles[BLACK];
    for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK}) {
        int s = squareOf(slot);
        if (s >= 24 && (pawnFileMask >> fileOf(s) & 1)) sums.placement -= 100;
    }
    for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK}) {
        int s = squareOf(slot);
        if (s >= 0 && s < 48 && (pawnFileMask >> fileOf(s) & 1)) sums.placement += 100;
    }
}

void addOpenFiles(const NodeState &node, EvaluationSums &sums) {
    int pawnFileMask = node.pawnFiles[WHITE] | node.pawnFiles[BLACK];
    if (pawnFileMask == 0xFF) return;
    auto onOpenFile = [&](int slot) {
        int s = squareOf(slot);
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
bool rooksConnected(int aRook, int hRook) {
    int from = squareOf(aRook), to = squareOf(hRook);
    if (from < 0 || to < 0) return false;
    if (rankOf(from) != rankOf(to) && fileOf(from) != fileOf(to)) return false;
    return (Between[from][to] & (sb.sideSquares[WHITE] | sb.sideSquares[BLACK])) == 0;
}
}  // namespace

void addConnectedRooks(EvaluationSums &sums) {
    if (rooksConnected(WHITE_A_ROOK, WHITE_H_ROOK)) sums.pattern += 40;
    if (rooksConnected(BLACK_A_ROOK, BLACK_H_ROOK)) sums.pattern -= 40;
}

void addSeventhRank(EvaluationSums &sums) {
    for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK, WHITE_QUEEN})
        if (squareOf(slot) >= 48) sums.pattern += 50;
    for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK, BLACK_QUEEN})
        if (present(slot) && squareOf(slot) < 16) sums.pattern -= 50;
}

void addPasserProximity(int whitePasser, int blackPasser, EvaluationSums &sums) {
    int wk = squareOf(WHITE_KING_SLOT), bk = squareOf(BLACK_KING_SLOT);
    if (whitePasser != 0 && rankOf(whitePasser) >= 3)
        sums.pattern +=
            (5 * min5(kingDistance(bk, whitePasser)) - 2 * min5(kingDistance(wk, whitePasser))) * rankOf(whitePasser);
    if (blackPasser != 0 && rankOf(blackPasser) <= 4)
        sums.pattern -= (5 * min5(kingDistance(wk, blackPasser)) - 2 * min5(kingDistance(bk, blackPasser))) *
                        (7 - rankOf(blackPasser));
}

void addTradeBonus(const NodeState &node, int pawnScore, EvaluationSums &sums) {
    // The side a pawn or more ahead is paid for every enemy piece exchanged since the root.
    if (node.materialBalance >= 400 && pawnScore >= -200 && node.pieceCount[BLACK] < rootPieceCount[BLACK])
        sums.pattern += 80 * (rootPieceCount[BLACK] - node.pieceCount[BLACK]);
    else if (node.materialBalance <= -400 && pawnScore <= 200 && node.pieceCount[WHITE] < rootPieceCount[WHITE])
        sums.pattern -= 80 * (rootPieceCount[WHITE] - node.pieceCount[WHITE]);
}

void addBlockedPasser(int whitePasser, int blackPasser, EvaluationSums &sums) {
    if (whitePasser != 0 && rankOf(whitePasser) == 6 && sb.board[whitePasser + 8] != EMPTY) sums.pattern -= 99;
    if (blackPasser != 0 && rankOf(blackPasser) == 1 && sb.board[blackPasser - 8] != EMPTY) sums.pattern += 99;
}

void addEndgameTerms(const NodeState &node, int blackToMove, int whitePasser, int blackPasser, EvaluationSums &sums) {
    const int wk = squareOf(WHITE_KING_SLOT), bk = squareOf(BLACK_KING_SLOT);
    const int W = whitePasser, B = blackPasser;

    // A lone minor piece cannot win against pawns.
    if (node.pawnCount[WHITE] == 0 && node.pawnCount[BLACK] > 0 && node.pieceCount[WHITE] == 1 &&
        node.pieceCount[BLACK] == 0) {
        if (present(WHITE_C_BISHOP) || present(WHITE_F_BISHOP))
            sums.base -= 640;
        else if (present(WHITE_B_KNIGHT) || present(WHITE_G_KNIGHT))
            sums.base -= 440;
    }
    if (node.pawnCount[BLACK] == 0 && node.pawnCount[WHITE] > 0 && node.pieceCount[BLACK] == 1 &&
        node.pieceCount[WHITE] == 0) {
        if (present(BLACK_C_BISHOP) || present(BLACK_F_BISHOP))
            sums.base += 640;
        else if (present(BLACK_B_KNIGHT) || present(BLACK_G_KNIGHT))
            sums.base += 440;
    }

    // A bishop that controls the passer's promotion square. Black promotes on the first rank, where
    // the odd files are light; White on the eighth, where the odd files are dark.
    if (B != 0) {
        if (present(WHITE_F_BISHOP) && (fileOf(B) & 1)) sums.pattern += 80;
        if (present(WHITE_C_BISHOP) && !(fileOf(B) & 1)) sums.pattern += 80;
    }
    if (W != 0) {
        if (present(BLACK_F_BISHOP) && (fileOf(W) & 1)) sums.pattern -= 80;
        if (present(BLACK_C_BISHOP) && !(fileOf(W) & 1)) sums.pattern -= 80;
    }

    // Pawns on both wings with one piece each: the kings' distance matters.
    if (node.pieceCount[WHITE] == 1 && node.pieceCount[BLACK] == 1 && node.materialBalance != 0 &&
        (node.pawnFiles[WHITE] & 0x03) && (node.pawnFiles[WHITE] & 0xC0) && (node.pawnFiles[BLACK] & 0x03) &&
        (node.pawnFiles[BLACK] & 0xC0)) {
        int term = (7 - kingDistance(wk, bk)) * 16;
        sums.pattern += node.materialBalance < 0 ? term : -term;
    }

    // Rooks behind passed pawns.
    auto rookBehind = [&](int slot, int passer, bool below) {
        int s = squareOf(slot);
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
        int knight = present(BLACK_G_KNIGHT) ? squareOf(BLACK_G_KNIGHT) : squareOf(BLACK_B_KNIGHT);
        int r = rankOf(W), t = blackToMove;
        bool outside = rankOf(bk) < r - t || std::abs(fileOf(bk) - fileOf(W)) > 7 - r + t;
        if (knight >= 0 && outside && 2 * (7 - r) < kingDistance(56 + fileOf(W), knight)) sums.pawns += 600 * r;
    }
    if (B != 0 && node.pieceCount[WHITE] == 1) {
        int knight = present(WHITE_G_KNIGHT) ? squareOf(WHITE_G_KNIGHT) : squareOf(WHITE_B_KNIGHT);
        int r = rankOf(B), u = r + (blackToMove ? 0 : 1);
        bool outside = rankOf(wk) > u || std::abs(fileOf(wk) - fileOf(B)) > u;
        if (knight >= 0 && outside && 2 * r < kingDistance(fileOf(B), knight)) sums.pawns -= 600 * (7 - r);
    }

    for (int slot : {WHITE_B_KNIGHT, WHITE_G_KNIGHT})
        if (present(slot)) sums.pattern -= 40;
    for (int slot : {BLACK_B_KNIGHT, BLACK_G_KNIGHT})
        if (present(slot)) sums.pattern += 40;

    if (present(WHITE_C_BISHOP) && present(WHITE_F_BISHOP)) sums.pattern += 75;
    if (present(BLACK_C_BISHOP) && present(BLACK_F_BISHOP)) sums.pattern -= 75;
}

int weightedTotal(const EvaluationSums &sums) {
    return sums.base + (5 * (sums.pawns + sums.mobility + sums.pattern + sums.placement)) / 4;
}

int finishEvaluation(const EvaluationSums &sums, int stage, int blackToMove) {
    int total = weightedTotal(sums);
    if (stage == 5) return blackToMove ? -total : total;
    // Coarse steps keep small differences from steering the search; a tiny positive total is 1
    // for either side, so that a balanced position never reads as an exact 0.
    if (total >= 0 && total <= 7) return 1;
    total &= std::abs(total) <= 1600 ? ~7 : ~15;
    return blackToMove ? -total : total;
}

EvaluationSums evaluationSums(int blackToMove, NodeState &node) {
#ifdef TORVANE_PAWN_STRUCTURE
    // The pawn entry is read after the pattern terms; fetch it now.
    if (pawnHashTable != nullptr) __builtin_prefetch(&pawnHashSlotOf(node.pawnKey, blackToMove));
#endif
    classifyStage(node);
    const int stage = node.gameStage;
    EvaluationSums sums{node.materialBalance, node.placementScore, 0, 0, 0};

    if (stage <= 2) {
#ifdef TORVANE_PIECE_PATTERNS
        sums.pattern += developmentPatterns(node);
#endif
#ifdef TORVANE_KING_SAFETY
        sums.pattern += castlingState(node);
#endif
    }
    if (stage <= 1) addEarlySorties(node, sums);
#ifdef TORVANE_KING_SAFETY
    if (stage <= 2) sums.pattern += queensAgainstKings(node);
#endif
    if (stage <= 3) {
#ifdef TORVANE_PIECE_PATTERNS
        sums.pattern += trappedPieces(node);
#endif
        addOpenFiles(node, sums);
    }
#ifdef TORVANE_KING_SAFETY
    if (stage <= 2) sums.pattern += kingShelterAndAttack(node);
#endif
    if (stage >= 1 && stage <= 3) addConnectedRooks(sums);
    if (stage >= 2 && stage <= 3) {
        addSeventhRank(sums);
#ifdef TORVANE_PIECE_PATTERNS
        sums.pattern += trappedRooks(node);
#endif
    }

    int whitePasser = 0, blackPasser = 0;
#ifdef TORVANE_PAWN_STRUCTURE
    if (stage <= 4) sums.pawns = evaluatePawns(node, blackToMove, whitePasser, blackPasser);
#endif
    const int pawnScore = sums.pawns;
    if (stage >= 3 && stage <= 4) addPasserProximity(whitePasser, blackPasser, sums);
    addTradeBonus(node, pawnScore, sums);
    if (stage <= 3) addBlockedPasser(whitePasser, blackPasser, sums);

    if (stage <= 2) {
#ifdef TORVANE_MOBILITY
        sums.mobility = evaluateMobility();
#endif
        sums.pawns += sums.pawns / 4;
        sums.placement += sums.placement / 4;
    } else if (stage == 3) {
        addEndgameTerms(node, blackToMove, whitePasser, blackPasser, sums);
        sums.pawns += sums.pawns / 4;
    } else if (stage == 4) {
        sums.pawns += sums.pawns / 4;
    } else {
#ifdef TORVANE_PAWNLESS_ENDING
        sums.base = evaluatePawnlessEnding(node);
#endif
        sums.placement = sums.pawns = sums.mobility = sums.pattern = 0;
    }
    return sums;
}

namespace {

int evaluateAfresh(int blackToMove, NodeState &node) {
    const EvaluationSums sums = evaluationSums(blackToMove, node);
    return finishEvaluation(sums, node.gameStage, blackToMove);
}

}  // namespace

int evaluate(int blackToMove, NodeState &node) {
    const uint64_t key = evaluationKey(node, blackToMove);
    EvaluationCacheEntry &entry = evaluationCacheEntry(key);
#if TORVANE_CHECKING
    const bool known = entry.key == key;
    const int knownScore = entry.score;
    const int score = evaluateAfresh(blackToMove, node);
    if (known && knownScore != score) {
        std::fprintf(stderr, "evaluation cache: stored %d, evaluated %d\n", knownScore, score);
        std::abort();
    }
#else
    if (entry.key == key) {
        classifyStage(node);
        return entry.score;
    }
    const int score = evaluateAfresh(blackToMove, node);
#endif
    entry.key = key;
    entry.score = score;
    return score;
}
