// The search's own move generation for a full-width node: every pseudo-legal move of the side to
// move on the board, in slot order, then en passant, then castling.
#pragma once

#include "board/move_tables.h"
#include "board/position.h"
#include "eval/node_state.h"
#include "eval/search_board.h"

namespace search_detail {

inline ScoredMove *addPromotions(ScoredMove *out, int from, int to) {
    *out++ = makeMove(from, to, MOVE_PROMOTE_QUEEN);
    *out++ = makeMove(from, to, MOVE_PROMOTE_ROOK);
    *out++ = makeMove(from, to, MOVE_PROMOTE_BISHOP);
    *out++ = makeMove(from, to, MOVE_PROMOTE_KNIGHT);
    return out;
}

template <int Side>
inline bool holdsEnemy(int slot) {
    return Side == WHITE ? isBlackSlot(slot) : isWhiteSlot(slot);
}

}  // namespace search_detail

// Fills the list (room for MAX_MOVES, which no position exceeds) and ends it with 0; returns the
// number of moves. incoming is the opponent's move into the node (0 for none).
// The en-passant captures of Side's pawns after the opponent's move, if it was a double step,
// each with the given ordering score; returns the end of the list.
template <int Side>
inline ScoredMove *addEnPassantCaptures(const SearchBoard &b, ScoredMove *out, Move incoming, int score) {
    if (incoming == 0) return out;
    constexpr int ownPawn = Side == WHITE ? WHITE_PAWN : BLACK_PAWN;
    constexpr int enemyPawn = Side == WHITE ? BLACK_PAWN : WHITE_PAWN;
    const int f = moveFrom(incoming), t = moveTo(incoming);
    const bool doubleStep =
        Side == WHITE ? (f >= 48 && f <= 55 && t >= 32 && t <= 39) : (f >= 8 && f <= 15 && t >= 24 && t <= 31);
    if (!doubleStep || moveKind(incoming) != MOVE_ORDINARY || b.pieceKind[b.board[t]] != enemyPawn) return out;
    const int behind = Side == WHITE ? t + 8 : t - 8;
    if (fileOf(t) > 0 && b.pieceKind[b.board[t - 1]] == ownPawn)
        *out++ = withScore(makeMove(t - 1, behind, MOVE_EN_PASSANT), score);
    if (fileOf(t) < 7 && b.pieceKind[b.board[t + 1]] == ownPawn)
        *out++ = withScore(makeMove(t + 1, behind, MOVE_EN_PASSANT), score);
    return out;
}

template <int Side>
inline int generateSearchMoves(const SearchBoard &b, ScoredMove *list, Move incoming, const NodeState &node) {
    using namespace search_detail;
    constexpr int first = Side == WHITE ? 0 : 16;
    constexpr int ownPawn = Side == WHITE ? WHITE_PAWN : BLACK_PAWN;
    ScoredMove *out = list;
    for (int slot = first; slot < first + 16; ++slot) {
        const int s = b.pieceSquare[slot];
        if (s < 0) continue;
        const int kind = b.pieceKind[slot];
        if (kind == ownPawn) {
            const PawnStep *step = PawnMoveTable[Side][s];
            while (step->target >= 0) {
                const int t = step->target;
                if (step->flags & PAWN_ADVANCE) {
                    if (b.board[t] != EMPTY) {
                        step += step->skip;
                        continue;
                    }
                } else if (!holdsEnemy<Side>(b.board[t])) {
                    ++step;
                    continue;
                }
                if (step->flags & PAWN_PROMOTES)
                    out = addPromotions(out, s, t);
                else
                    *out++ = makeMove(s, t);
                ++step;
            }
        } else {
            const PieceStep *step = PieceMoveTable[kind][s];
            while (step->target >= 0) {
                const int occupant = b.board[step->target];
                if (occupant == EMPTY) {
                    *out++ = makeMove(s, step->target);
                    ++step;
                } else {
                    if (holdsEnemy<Side>(occupant)) *out++ = makeMove(s, step->target);
                    step += step->skip;
                }
            }
        }
    }
    // En passant after the opponent's double step.
    out = addEnPassantCaptures<Side>(b, out, incoming, 0);
    constexpr int home = Side == WHITE ? 0 : 56;
    if (node.castleKingside[Side] == CASTLING_POSSIBLE && b.board[home + 5] == EMPTY && b.board[home + 6] == EMPTY)
        *out++ = Side == WHITE ? WHITE_CASTLE_KINGSIDE : BLACK_CASTLE_KINGSIDE;
    if (node.castleQueenside[Side] == CASTLING_POSSIBLE && b.board[home + 1] == EMPTY && b.board[home + 2] == EMPTY &&
        b.board[home + 3] == EMPTY)
        *out++ = Side == WHITE ? WHITE_CASTLE_QUEENSIDE : BLACK_CASTLE_QUEENSIDE;
    *out = 0;
    return static_cast<int>(out - list);
}
