#include "eval/pawn_structure.h"

#include <algorithm>
#include <cstdlib>

#include "board/move_tables.h"
#include "board/position.h"
#include "eval/knowledge_switch.h"
#include "eval/pawn_hash_table.h"
#include "eval/search_board.h"

int16_t clampPawnScore(int score) { return static_cast<int16_t>(std::clamp(score, -32768, 32767)); }

int hasOpposition(int whiteKing, int blackKing, int flag) {
    int ranks = rankOf(blackKing) - rankOf(whiteKing);
    if (flag == 0 || ranks < 0) return 0;
    int files = std::abs(fileOf(blackKing) - fileOf(whiteKing));
    if (files == 0) return ranks % 2 == 0 ? 1 : 0;
    if (ranks == 0) return files % 2 == 0 ? 1 : 0;
    if (files == ranks) return ranks % 2 == 0 ? 1 : 0;
    return 0;
}

namespace {

// Both sides' pawns seen from their own side: advance 1..6 counts ranks from the side's first rank.
// front is the advance of the side's most advanced pawn on a file, rear is 7 minus the advance of its
// rearmost one (so both grow with the distance from where the pawns run to); 0 for an empty file.
struct PawnRanks {
    int front[2][8];
    int rear[2][8];
    int count[2];
};

void buildPawnRanks(const SearchBoard &b, PawnRanks &p) {
    for (int side = 0; side < 2; ++side) {
        p.count[side] = 0;
        for (int f = 0; f < 8; ++f) p.front[side][f] = p.rear[side][f] = 0;
        int firstSlot = slotOf(side, FIRST_PAWN_OFFSET);
        int pawnKind = side == WHITE ? WHITE_PAWN : BLACK_PAWN;
        for (int slot = firstSlot; slot < firstSlot + 8; ++slot) {
            int square = b.pieceSquare[slot];
            if (square < 0 || b.pieceKind[slot] != pawnKind) continue;
            int f = fileOf(square);
            int advance = side == WHITE ? rankOf(square) : 7 - rankOf(square);
            p.front[side][f] = std::max(p.front[side][f], advance);
            p.rear[side][f] = std::max(p.rear[side][f], 7 - advance);
            ++p.count[side];
        }
    }
}

int filesHolding(const PawnRanks &p, int side) {
    int n = 0;
    for (int f = 0; f < 8; ++f) n += p.front[side][f] != 0;
    return n;
}

// Whether the enemy's most advanced pawn on the file stands on the given advance of the side's own.
bool enemyFrontAt(const PawnRanks &p, int enemy, int file, int ownAdvance) {
    int a = p.front[enemy][file];
    return a != 0 && 7 - a == ownAdvance;
}

// Backward pawns of a side, counted on the rearmost pawn of each file.
int countBackward(const PawnRanks &p, int side) {
    int enemy = 1 - side;
    int backward = 0;
    for (int f = 0; f < 8; ++f) {
        int rear = p.rear[side][f];
        int lowestNeighbour = std::max(f > 0 ? p.rear[side][f - 1] : 0, f < 7 ? p.rear[side][f + 1] : 0);
        if (rear == 0 || lowestNeighbour == 0 || rear <= lowestNeighbour) continue;
        int advance = 7 - rear;
        bool safe = false;
        // One step brings it level with its neighbour, and nothing stops or hits that step.
        if (rear == lowestNeighbour + 1 && !enemyFrontAt(p, enemy, f, advance + 1) && p.front[side][f] != advance + 1) {
            safe = true;
            for (int g = f - 1; g <= f + 1; g += 2)
                if (g >= 0 && g < 8 && enemyFrontAt(p, enemy, g, advance + 2)) safe = false;
        }
        // Still on its second rank with the neighbour on the fourth: the double step levels it.
        if (!safe && rear == 6 && lowestNeighbour == 4) {
            int own = p.front[side][f];
            safe = own != 2 && own != 3 && !enemyFrontAt(p, enemy, f, 2) && !enemyFrontAt(p, enemy, f, 3);
            for (int g = f - 1; g <= f + 1; g += 2)
                if (g >= 0 && g < 8 && enemyFrontAt(p, enemy, g, 4)) safe = false;
        }
        if (!safe) ++backward;
    }
    return backward;
}

// The passed pawns of a side, valued (positive) and with the side's leading passer square (0 if none).
int scorePassers(const SearchBoard &b, const PawnRanks &p, int side, const NodeState &node, int blackToMove,
                 int &leader, const EvaluationWeights &w) {
    int enemy = 1 - side;
    int defenderToMove = enemy == BLACK ? blackToMove : 1 - blackToMove;
    int enemyKing = b.pieceSquare[enemy == BLACK ? BLACK_KING_SLOT : WHITE_KING_SLOT];
    int enemyKingAdvance = side == WHITE ? rankOf(enemyKing) : 7 - rankOf(enemyKing);
    bool defenderHasPieces = node.pieceCount[enemy] != 0;
    int total = 0;
    int previous = 0;
    int bestKey = -1;
    leader = 0;
    for (int f = 0; f < 8; ++f) {
        int a = p.front[side][f];
        bool passed = a != 0 && a > p.rear[enemy][f] && (f == 0 || a >= p.rear[enemy][f - 1]) &&
                      (f == 7 || a >= p.rear[enemy][f + 1]);
        if (!passed) {
            previous = 0;
            continue;
        }
        bool outsideSquare = !defenderHasPieces && (enemyKingAdvance < a - defenderToMove ||
                                                    std::abs(fileOf(enemyKing) - f) > 7 - a + defenderToMove);
        int value = outsideSquare ? w.unstoppablePasser[0] * (a + w.unstoppablePasser[1])
                                  : (f == 0 || f == 7 ? w.edgePasserValue[a] : w.passerValue[a]);
        if (previous != 0 && std::abs(a - previous) <= 1) value += w.connectedPasserBonus[a];
        previous = a;
        total += value;
        // Further advanced first, then nearer the centre; the lower file keeps a tie.
        int key = a * 8 + std::min(f, 7 - f);
        if (key > bestKey) {
            bestKey = key;
            leader = (side == WHITE ? a : 7 - a) * 8 + f;
        }
    }
    return total;
}

// King support of the leading passers when only kings and pawns are left.
int pawnEnding(const SearchBoard &b, int blackToMove, int whitePasser, int blackPasser, const EvaluationWeights &w) {
    int wk = b.pieceSquare[WHITE_KING_SLOT];
    int bk = b.pieceSquare[BLACK_KING_SLOT];
    int score = 0;
    if (whitePasser != 0) {
        int r = rankOf(whitePasser);
        int files = std::abs(fileOf(bk) - fileOf(whitePasser));
        if (rankOf(bk) >= r - blackToMove && files <= 7 - r + blackToMove) {
            if (r == 6 && blackToMove == 0 && KingDistance[wk][whitePasser] == 1 && b.board[whitePasser + 8] == EMPTY)
                score += w.wonPawnEnding;
            if (r <= 5 && rankOf(wk) >= r && hasOpposition(wk, bk, blackToMove)) score += w.wonPawnEnding;
        }
    }
    if (blackPasser != 0) {
        int r = rankOf(blackPasser);
        int whiteToMove = 1 - blackToMove;
        int files = std::abs(fileOf(wk) - fileOf(blackPasser));
        if (rankOf(wk) <= r + whiteToMove && files <= r + whiteToMove) {
            if (r == 1 && blackToMove == 1 && KingDistance[bk][blackPasser] == 1 && b.board[blackPasser - 8] == EMPTY)
                score -= w.wonPawnEnding;
            if (r >= 2 && rankOf(bk) <= r && hasOpposition(wk, bk, whiteToMove)) score -= w.wonPawnEnding;
        }
    }
    return score;
}

}  // namespace

PawnStructureParts pawnStructureParts(const SearchBoard &b, const NodeState &node, int blackToMove,
                                      const EvaluationWeights &w) {
    PawnStructureParts parts{};
    if (!evaluationKnowledgeOn) return parts;
    PawnRanks p;
    buildPawnRanks(b, p);
    for (int side = 0; side < 2; ++side) {
        parts.doubled[side] = -w.doubledPawn * (p.count[side] - filesHolding(p, side));
        parts.backward[side] = -w.backwardPawn * countBackward(p, side);
    }
    parts.pawnFiles = w.pawnFileTable * PawnFileTable[node.pawnFiles[WHITE] & 255][node.pawnFiles[BLACK] & 255];
    parts.passers[WHITE] = scorePassers(b, p, WHITE, node, blackToMove, parts.whitePasser, w);
    parts.passers[BLACK] = scorePassers(b, p, BLACK, node, blackToMove, parts.blackPasser, w);
    if (node.gameStage == 4) {
        const int ending = pawnEnding(b, blackToMove, parts.whitePasser, parts.blackPasser, w);
        // White's part is the ending with Black's passer left out; Black's is the rest.
        const int white = pawnEnding(b, blackToMove, parts.whitePasser, 0, w);
        parts.ending[WHITE] = white;
        parts.ending[BLACK] = white - ending;
    }
    return parts;
}

int PawnStructureParts::total() const {
    return doubled[WHITE] - doubled[BLACK] + backward[WHITE] - backward[BLACK] + pawnFiles + passers[WHITE] -
           passers[BLACK] + ending[WHITE] - ending[BLACK];
}

int evaluatePawns(const SearchBoard &b, const NodeState &node, int blackToMove, int &whitePasser, int &blackPasser,
                  const EvaluationWeights &w, const PawnHashTable *table) {
    whitePasser = blackPasser = 0;
    if (!evaluationKnowledgeOn) return 0;

    int wk = b.pieceSquare[WHITE_KING_SLOT];
    int bk = b.pieceSquare[BLACK_KING_SLOT];
    uint16_t kingSquares = static_cast<uint16_t>(bk * 256 + wk);
    uint8_t pieceCounts = static_cast<uint8_t>(node.pieceCount[BLACK] * 16 + node.pieceCount[WHITE]);
    uint32_t check = node.pawnKey[1];
    PawnHashSlot *slot = nullptr;
    if (table != nullptr) {
        slot = &table->slotOf(node.pawnKey, blackToMove);
        const PawnHashEntry entry = loadPawnEntry(*slot);
        // Without a side down to two pieces the king squares cannot matter (the square rule and the
        // pawn-ending terms need a side without pieces), so such entries serve across king moves.
        bool manyPieces = node.pieceCount[WHITE] > 2 && node.pieceCount[BLACK] > 2 && (entry.pieceCounts & 15) > 2 &&
                          (entry.pieceCounts >> 4) > 2;
        if (entry.check == check &&
            (manyPieces || (entry.kingSquares == kingSquares && entry.pieceCounts == pieceCounts))) {
            whitePasser = entry.whitePasser;
            blackPasser = entry.blackPasser;
            return entry.score;
        }
    }

    PawnRanks p;
    buildPawnRanks(b, p);
    int doubledWhite = p.count[WHITE] - filesHolding(p, WHITE);
    int doubledBlack = p.count[BLACK] - filesHolding(p, BLACK);
    int score = w.doubledPawn * (doubledBlack - doubledWhite) +
                w.backwardPawn * (countBackward(p, BLACK) - countBackward(p, WHITE)) +
                w.pawnFileTable * PawnFileTable[node.pawnFiles[WHITE] & 255][node.pawnFiles[BLACK] & 255];
    score += scorePassers(b, p, WHITE, node, blackToMove, whitePasser, w);
    score -= scorePassers(b, p, BLACK, node, blackToMove, blackPasser, w);
    if (node.gameStage == 4) score += pawnEnding(b, blackToMove, whitePasser, blackPasser, w);

    int16_t stored = clampPawnScore(score);
    if (slot != nullptr)
        storePawnEntry(*slot, PawnHashEntry{check, stored, kingSquares, pieceCounts, static_cast<uint8_t>(whitePasser),
                                            static_cast<uint8_t>(blackPasser), 0});
    return stored;
}
