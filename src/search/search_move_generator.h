// The search's own move generation: for a full-width node every pseudo-legal move of the side to
// move on the board, in slot order, then en passant, then castling; for quiescence the captures and
// queen promotions, with their ordering scores.
#pragma once

#include <bit>

#include "board/attack_sets.h"
#include "board/castling_rooks.h"
#include "board/move_tables.h"
#include "board/position.h"
#include "eval/search_board.h"

namespace search_detail {

inline ScoredMove *addPromotions(ScoredMove *out, int from, int to) {
    *out++ = {makeMove(from, to, MOVE_PROMOTE_QUEEN), 0};
    *out++ = {makeMove(from, to, MOVE_PROMOTE_ROOK), 0};
    *out++ = {makeMove(from, to, MOVE_PROMOTE_BISHOP), 0};
    *out++ = {makeMove(from, to, MOVE_PROMOTE_KNIGHT), 0};
    return out;
}

template <int Side>
inline bool holdsEnemy(int slot) {
    return Side == WHITE ? isBlackSlot(slot) : isWhiteSlot(slot);
}

// The castling of the wing whose right Side holds, when the squares it needs are empty; the king's
// passage is tested when the move is played.
template <int Side, int Wing>
inline ScoredMove *addCastling(const SearchBoard &b, ScoredMove *out) {
    const int king = b.pieceSquare[kingSlotOf(Side)], rook = b.pieceSquare[wingRookSlot(Side, Wing)];
    if ((castlingEmptySquares(Side, Wing, king, rook) & (b.sideSquares[WHITE] | b.sideSquares[BLACK])) == 0)
        *out++ = {castlingMove(Side, Wing, king), 0};
    return out;
}

}  // namespace search_detail

// The en-passant captures of Side's pawns after the opponent's move, if it was a double step,
// each with the given ordering score; returns the end of the list.
template <int Side>
inline ScoredMove *addEnPassantCaptures(const SearchBoard &b, ScoredMove *out, Move incoming, int score) {
    if (incoming == NO_MOVE) return out;
    constexpr int ownPawn = Side == WHITE ? WHITE_PAWN : BLACK_PAWN;
    constexpr int enemyPawn = Side == WHITE ? BLACK_PAWN : WHITE_PAWN;
    const int f = moveFrom(incoming), t = moveTo(incoming);
    const bool doubleStep =
        Side == WHITE ? (f >= 48 && f <= 55 && t >= 32 && t <= 39) : (f >= 8 && f <= 15 && t >= 24 && t <= 31);
    if (!doubleStep || moveKind(incoming) != MOVE_ORDINARY || b.pieceKind[b.board[t]] != enemyPawn) return out;
    const int behind = Side == WHITE ? t + 8 : t - 8;
    if (fileOf(t) > 0 && b.pieceKind[b.board[t - 1]] == ownPawn)
        *out++ = ScoredMove(makeMove(t - 1, behind, MOVE_EN_PASSANT), score);
    if (fileOf(t) < 7 && b.pieceKind[b.board[t + 1]] == ownPawn)
        *out++ = ScoredMove(makeMove(t + 1, behind, MOVE_EN_PASSANT), score);
    return out;
}

// Fills the list (room for MAX_MOVES, which no position exceeds) and ends it with an empty entry; returns the
// number of moves. incoming is the opponent's move into the node (NO_MOVE for none).
template <int Side>
inline int generateSearchMoves(const SearchBoard &b, ScoredMove *list, Move incoming, const NodeState &node) {
    using namespace search_detail;
    constexpr int first = kingSlotOf(Side);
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
                    *out++ = {makeMove(s, t), 0};
                ++step;
            }
        } else {
            const PieceStep *step = PieceMoveTable[kind][s];
            while (step->target >= 0) {
                const int occupant = b.board[step->target];
                if (occupant == EMPTY) {
                    *out++ = {makeMove(s, step->target), 0};
                    ++step;
                } else {
                    if (holdsEnemy<Side>(occupant)) *out++ = {makeMove(s, step->target), 0};
                    step += step->skip;
                }
            }
        }
    }
    // En passant after the opponent's double step.
    out = addEnPassantCaptures<Side>(b, out, incoming, 0);
    // Castling: a held right's king and rook stand on their start squares, whatever files those are.
    if (node.castleKingside[Side] == CASTLING_POSSIBLE) out = addCastling<Side, KINGSIDE_WING>(b, out);
    if (node.castleQueenside[Side] == CASTLING_POSSIBLE) out = addCastling<Side, QUEENSIDE_WING>(b, out);
    *out = {};
    return static_cast<int>(out - list);
}

// Ordering scores of the captures: the most valuable victim by the least valuable attacker first.
inline constexpr int CAPTURE_BASE_SCORE = 12;
inline constexpr int QUEEN_PROMOTION_SCORE = 103;
inline constexpr int EN_PASSANT_SCORE = 10;

// The captures and queen promotions of Side in the order of the move tables (slot by slot, ray by
// ray, the nearest piece on each), then en passant, each with its ordering score; incoming as for
// generateSearchMoves. Fills the list and ends it with an empty entry; returns the end, or null as soon as a
// capture would take the enemy king (the move into the node was illegal).
template <int Side>
inline ScoredMove *generateCaptures(const SearchBoard &b, ScoredMove *list, Move incoming) {
    constexpr int Enemy = Side ^ 1;
    constexpr int first = kingSlotOf(Side);
    constexpr int ownPawn = Side == WHITE ? WHITE_PAWN : BLACK_PAWN;
    constexpr int enemyKingSlot = Side == WHITE ? BLACK_KING_SLOT : WHITE_KING_SLOT;
    constexpr int lastRankButOne = Side == WHITE ? 6 : 1;
    const uint64_t occupied = b.sideSquares[WHITE] | b.sideSquares[BLACK];
    const uint64_t enemies = b.sideSquares[Enemy];
    ScoredMove *out = list;

    auto captureScore = [&](int from, int to) {
        return CAPTURE_BASE_SCORE + (b.pieceValue[b.board[to]] - b.pieceValue[b.board[from]]) / PAWN_VALUE;
    };
    // Adds the captures of one piece of the kind on s; false when one of them takes the enemy king.
    auto addCaptures = [&]<int Kind>(int s) -> bool {
        if constexpr (Kind == ownPawn) {
            // The move table's order: the advance (a promotion only), then the captures towards
            // the a-file and the h-file.
            const bool promotes = rankOf(s) == lastRankButOne;
            if (!promotes && (PawnAttacks[Side][s] & enemies) == 0) return true;
            constexpr int ahead = Side == WHITE ? 8 : -8;
            if (promotes && b.board[s + ahead] == EMPTY)
                *out++ = ScoredMove(makeMove(s, s + ahead, MOVE_PROMOTE_QUEEN), QUEEN_PROMOTION_SCORE);
            for (int t : {s + ahead - 1, s + ahead + 1}) {
                if (fileOf(t) - fileOf(s) != (t - s - ahead) || !((enemies >> t) & 1)) continue;
                if (b.board[t] == enemyKingSlot) return false;
                if (promotes)
                    *out++ = ScoredMove(makeMove(s, t, MOVE_PROMOTE_QUEEN), QUEEN_PROMOTION_SCORE);
                else
                    *out++ = ScoredMove(makeMove(s, t), captureScore(s, t));
            }
        } else if constexpr (Kind == KNIGHT || Kind == KING) {
            const uint64_t leaps = Kind == KNIGHT ? KnightAttacks[s] : KingAttacks[s];
            if ((leaps & enemies) == 0) return true;
            for (const PieceStep *step = PieceMoveTable[Kind][s]; step->target >= 0; ++step) {
                const int t = step->target;
                if (!((enemies >> t) & 1)) continue;
                if (b.board[t] == enemyKingSlot) return false;
                *out++ = ScoredMove(makeMove(s, t), captureScore(s, t));
            }
        } else {
            // An attack set holds at most the nearest piece of each ray.
            const uint64_t captures = pieceAttacks(Kind, s, occupied) & enemies;
            if (captures == 0) return true;
            constexpr int firstRay = Kind == BISHOP ? 4 : 0;
            constexpr int lastRay = Kind == ROOK ? 4 : 8;
            for (int d = firstRay; d < lastRay; ++d) {
                const uint64_t hit = Rays[d][s] & captures;
                if (hit == 0) continue;
                const int t = std::countr_zero(hit);
                if (b.board[t] == enemyKingSlot) return false;
                *out++ = ScoredMove(makeMove(s, t), captureScore(s, t));
            }
        }
        return true;
    };
    // The first eight slots keep their home kinds (a promotion keeps its pawn's slot); the pawn
    // slots may hold promoted pieces.
    const int32_t *square = b.pieceSquare + first;
    if (!addCaptures.template operator()<KING>(square[0])) return nullptr;
    if (square[1] >= 0 && !addCaptures.template operator()<QUEEN>(square[1])) return nullptr;
    if (square[2] >= 0 && !addCaptures.template operator()<ROOK>(square[2])) return nullptr;
    if (square[3] >= 0 && !addCaptures.template operator()<ROOK>(square[3])) return nullptr;
    if (square[4] >= 0 && !addCaptures.template operator()<BISHOP>(square[4])) return nullptr;
    if (square[5] >= 0 && !addCaptures.template operator()<BISHOP>(square[5])) return nullptr;
    if (square[6] >= 0 && !addCaptures.template operator()<KNIGHT>(square[6])) return nullptr;
    if (square[7] >= 0 && !addCaptures.template operator()<KNIGHT>(square[7])) return nullptr;
    for (int slot = first + FIRST_PAWN_OFFSET; slot < first + SIDE_SLOTS; ++slot) {
        const int s = b.pieceSquare[slot];
        if (s < 0) continue;
        bool kept;
        switch (b.pieceKind[slot]) {
            case ownPawn:
                kept = addCaptures.template operator()<ownPawn>(s);
                break;
            case QUEEN:
                kept = addCaptures.template operator()<QUEEN>(s);
                break;
            case ROOK:
                kept = addCaptures.template operator()<ROOK>(s);
                break;
            case BISHOP:
                kept = addCaptures.template operator()<BISHOP>(s);
                break;
            default:
                kept = addCaptures.template operator()<KNIGHT>(s);
                break;
        }
        if (!kept) return nullptr;
    }
    out = addEnPassantCaptures<Side>(b, out, incoming, EN_PASSANT_SCORE);
    *out = {};
    return out;
}
