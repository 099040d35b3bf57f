#include "eval/pawnless_ending.h"

#include <algorithm>

#include "board/game.h"
#include "board/move_tables.h"
#include "board/position.h"
#include "eval/knowledge_switch.h"
#include "eval/search_board.h"

namespace {

inline constexpr int A1 = 0, H1 = 7, A8 = 56, H8 = 63;

struct SideMaterial {
    int queens, rooks, bishops, knights;
    int bishopSquare;  // of the last bishop counted, -1 without one
    int total() const { return queens + rooks + bishops + knights; }
    int minors() const { return bishops + knights; }
};

// Counted by kind over every slot but the king's, so that promoted pieces count too.
SideMaterial countMaterial(const SearchBoard &b, int side) {
    SideMaterial m{0, 0, 0, 0, -1};
    for (int slot = kingSlotOf(side) + 1; slot < kingSlotOf(side) + SIDE_SLOTS; ++slot) {
        if (b.pieceSquare[slot] == -1) continue;
        switch (b.pieceKind[slot]) {
            case QUEEN:
                ++m.queens;
                break;
            case ROOK:
                ++m.rooks;
                break;
            case BISHOP:
                ++m.bishops;
                m.bishopSquare = b.pieceSquare[slot];
                break;
            case KNIGHT:
                ++m.knights;
                break;
            default:
                break;
        }
    }
    return m;
}

int nearestOf(int square, int a, int b) { return std::min(KingDistance[square][a], KingDistance[square][b]); }

// What the side ahead gains for where the kings stand, given its own pieces.
int matingGradient(const SideMaterial &m, int loneKing, int kingDistance, const EvaluationWeights &w) {
    int heavy = m.queens + m.rooks;
    const int closer = -w.pawnlessKingDistance * kingDistance;
    if (heavy >= 2) return -w.pawnlessEdge * edgeDistance(loneKing);
    if (heavy == 1) return closer - w.pawnlessEdge * edgeDistance(loneKing);
    if (m.bishops == 2)
        return closer - w.pawnlessCorner * std::min(nearestOf(loneKing, A1, H1), nearestOf(loneKing, A8, H8));
    if (m.bishops == 1 && m.knights >= 1) {
        // Bishop and knight mate only in a corner of the bishop's colour, which is that of the
        // square it stands on: a promoted bishop lives in a pawn slot whatever its colour.
        const bool lightSquares = (fileOf(m.bishopSquare) + rankOf(m.bishopSquare)) % 2 == 1;
        int corner = lightSquares ? nearestOf(loneKing, H1, A8) : nearestOf(loneKing, A1, H8);
        return closer - w.pawnlessCorner * corner;
    }
    return 0;
}

}  // namespace

int edgeDistance(int square) {
    int f = fileOf(square);
    int r = rankOf(square);
    return std::min(std::min(f, 7 - f), std::min(r, 7 - r));
}

int evaluatePawnlessEnding(const SearchBoard &b, int whiteDrawScore, const NodeState &node,
                           const EvaluationWeights &w) {
    int balance = node.materialBalance;
    if (!evaluationKnowledgeOn) return balance;

    SideMaterial white = countMaterial(b, WHITE);
    SideMaterial black = countMaterial(b, BLACK);
    int pieces = white.total() + black.total();
    const int drawValue = whiteDrawScore;
    if (pieces == 0) return drawValue;
    if (pieces == 1 && white.minors() + black.minors() == 1) return drawValue;
    if (pieces == 2 && (white.knights == 2 || black.knights == 2 || (white.minors() == 1 && black.minors() == 1)))
        return drawValue;

    if (balance == 0) return 0;
    int wk = b.pieceSquare[WHITE_KING_SLOT];
    int bk = b.pieceSquare[BLACK_KING_SLOT];
    int distance = KingDistance[wk][bk];
    if (balance > 0) return balance + matingGradient(white, bk, distance, w);
    return balance - matingGradient(black, wk, distance, w);
}
