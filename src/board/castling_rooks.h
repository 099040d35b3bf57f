// Castling with the king and its rooks on any files of their first rank, as Chess960 allows: where
// king and rook land, the squares castling needs, where each side's castling rooks started, and
// whether castling is written the Chess960 way. The standard game is the case of the king on the e
// file and the rooks in the corners.
#pragma once

#include <array>
#include <cstdint>

#include "board/castling_rights.h"
#include "board/position.h"

enum CastlingWing : int { KINGSIDE_WING = 0, QUEENSIDE_WING = 1 };

// The rook slot that castles on a wing: a held right means it still stands on its start square.
inline constexpr int wingRookSlot(int side, int wing) { return castlingRookSlot(side, wing == KINGSIDE_WING); }
inline constexpr int homeRankBase(int side) { return side == WHITE ? 0 : 56; }
// Where king and rook land: g and f, or c and d, of their first rank.
inline constexpr int castlingKingTarget(int side, int wing) {
    return homeRankBase(side) + (wing == KINGSIDE_WING ? 6 : 2);
}
inline constexpr int castlingRookTarget(int side, int wing) {
    return homeRankBase(side) + (wing == KINGSIDE_WING ? 5 : 3);
}
inline constexpr bool isCastling(Move move) {
    return moveKind(move) == MOVE_CASTLE_KINGSIDE || moveKind(move) == MOVE_CASTLE_QUEENSIDE;
}
inline constexpr int castlingWingOf(Move move) {
    return moveKind(move) == MOVE_CASTLE_KINGSIDE ? KINGSIDE_WING : QUEENSIDE_WING;
}
// The side of a castling move: its king starts on its own first rank.
inline constexpr int castlingSideOf(Move move) { return rankOf(moveFrom(move)) == 0 ? WHITE : BLACK; }
// A castling move is the king's, from its square to its target, with the wing in its kind.
inline constexpr Move castlingMove(int side, int wing, int kingSquare) {
    return makeMove(kingSquare, castlingKingTarget(side, wing),
                    wing == KINGSIDE_WING ? MOVE_CASTLE_KINGSIDE : MOVE_CASTLE_QUEENSIDE);
}

namespace castling_detail {

// Files from a to b, both included, as bits of one rank.
constexpr unsigned fileSpan(int a, int b) {
    unsigned bits = 0;
    for (int f = a < b ? a : b; f <= (a < b ? b : a); ++f) bits |= 1u << f;
    return bits;
}

// [king file][rook file][wing]: the squares of the first rank that must be empty but for king and
// rook, which are every square between the king and its target and between the rook and its target,
// the targets included.
constexpr std::array<std::array<std::array<uint8_t, 2>, 8>, 8> buildEmptySpans() {
    std::array<std::array<std::array<uint8_t, 2>, 8>, 8> spans{};
    for (int k = 0; k < 8; ++k)
        for (int r = 0; r < 8; ++r)
            for (int wing = 0; wing < 2; ++wing) {
                const unsigned span =
                    fileSpan(k, wing == KINGSIDE_WING ? 6 : 2) | fileSpan(r, wing == KINGSIDE_WING ? 5 : 3);
                spans[k][r][wing] = static_cast<uint8_t>(span & ~(1u << k) & ~(1u << r));
            }
    return spans;
}
inline constexpr auto EmptySpans = buildEmptySpans();

}  // namespace castling_detail

// The squares that castling on the wing needs empty, with king and rook on the given squares of the
// side's first rank.
inline uint64_t castlingEmptySquares(int side, int wing, int kingSquare, int rookSquare) {
    return uint64_t{castling_detail::EmptySpans[fileOf(kingSquare)][fileOf(rookSquare)][wing]} << homeRankBase(side);
}

// The squares the king stands on, crosses and reaches when castling: none of them may be attacked.
inline uint64_t castlingKingPath(int side, int wing, int kingSquare) {
    return uint64_t{castling_detail::fileSpan(fileOf(kingSquare), wing == KINGSIDE_WING ? 6 : 2)} << homeRankBase(side);
}

// Where each side's castling rooks started, and how castling is written. A game keeps it from its
// set-up on: a right held means the rook of its wing still stands on that square.
struct CastlingRooks {
    // Chess960's notation: castling is the king taking its own rook in coordinates (e1h1), and a FEN
    // castling field names the rooks (X-FEN's KQkq for the outermost ones, their files otherwise).
    bool chess960 = false;
    // [side][wing]: the rooks' start squares; the corners when a side holds no right.
    int8_t square[2][2] = {{7, 0}, {63, 56}};
};

// Takes the start squares of the rooks whose rights the position holds, the corners for the others.
void recordCastlingRooks(CastlingRooks &rooks, const Position &position);
