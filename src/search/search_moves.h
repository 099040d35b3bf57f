// Playing moves in place on a search's board, with the node state's keys, material, placement and
// pawn files kept current, and the attack tests around them.
//
// Templates take the side whose piece moves (Mover); the node that plays the move has the other
// side to move.
#pragma once

#include <array>
#include <bit>
#include <cstdlib>

#include "board/attack_sets.h"
#include "board/castling_rights.h"
#include "board/castling_rooks.h"
#include "board/move_tables.h"
#include "board/position.h"
#include "eval/evaluation_preparation.h"
#include "eval/evaluation_state.h"
#include "eval/search_board.h"

namespace search_detail {

// The squares of a castling: where king and rook start and land. A castling taken back returns
// the rook to the square the root's right named.
struct CastlingSquares {
    int rook, kingFrom, kingTo, rookFrom, rookTo;
};
inline CastlingSquares castlingSquaresOf(const SearchBoard &b, int side, Move move) {
    const int wing = castlingWingOf(move);
    return {wingRookSlot(side, wing), moveFrom(move), castlingKingTarget(side, wing), b.castling.square[side][wing],
            castlingRookTarget(side, wing)};
}

// King and rook of a castling leave their squares, then land (in Chess960 each may land where the
// other stood), on the board, the square sets and the identity key; forward when castling is
// played, back when it is taken back.
inline void shiftCastlingPieces(SearchBoard &b, int side, const CastlingSquares &c, bool forward) {
    const int king = kingSlotOf(side);
    const int kingFrom = forward ? c.kingFrom : c.kingTo, kingTo = forward ? c.kingTo : c.kingFrom;
    const int rookFrom = forward ? c.rookFrom : c.rookTo, rookTo = forward ? c.rookTo : c.rookFrom;
    b.board[kingFrom] = EMPTY;
    b.board[rookFrom] = EMPTY;
    b.board[kingTo] = king;
    b.board[rookTo] = c.rook;
    b.pieceSquare[king] = kingTo;
    b.pieceSquare[c.rook] = rookTo;
    // A Chess960 king or rook may stay where it stood: its sets then stay as they were.
    if (kingFrom != kingTo) moveSquareSets(b, side, KING, kingFrom, kingTo);
    if (rookFrom != rookTo) moveSquareSets(b, side, ROOK, rookFrom, rookTo);
    b.identityKey ^= slotSquareKey(king, kingFrom) ^ slotSquareKey(king, kingTo) ^ slotSquareKey(c.rook, rookFrom) ^
                     slotSquareKey(c.rook, rookTo);
}

inline void xorKey(NodeState &node, int index) {
    node.hashKey[0] ^= KeyTableA[index];
    node.hashKey[1] ^= KeyTableB[index];
}

inline void xorPawnKey(NodeState &node, int index) {
    node.pawnKey[0] ^= KeyTableA[index];
    node.pawnKey[1] ^= KeyTableB[index];
}

// Placement of one piece of the colour, signed from White's point of view.
template <int Colour>
inline int placementOf(const EvaluationTables &t, int kind, int square) {
    return Colour == WHITE ? t.pieceSquareTable[WHITE][kind][square] : -t.pieceSquareTable[BLACK][kind][square];
}

// Does a pawn of the colour stand on the file (ranks 2 to 7)?
inline bool pawnOnFile(const SearchBoard &b, int colour, int file) {
    constexpr uint64_t innerRanks = 0x00FFFFFFFFFFFF00ull;
    const uint64_t fileSquares = 0x0101010101010101ull << file;
    return (b.kindSquares[colour == WHITE ? WHITE_PAWN : BLACK_PAWN] & fileSquares & innerRanks) != 0;
}

inline void refreshPawnFile(const SearchBoard &b, NodeState &node, int colour, int file) {
    if (pawnOnFile(b, colour, file))
        node.pawnFiles[colour] |= 1 << file;
    else
        node.pawnFiles[colour] &= ~(1 << file);
}

// Every square strictly between from and to (on one line) is empty.
inline bool lineEmpty(const SearchBoard &b, int from, int to) {
    return (Between[from][to] & (b.sideSquares[WHITE] | b.sideSquares[BLACK])) == 0;
}

// The squares ahead of a pawn of the colour on s, on its file and the files beside it.
constexpr std::array<std::array<uint64_t, 64>, 2> buildPawnSpans() {
    std::array<std::array<uint64_t, 64>, 2> spans{};
    for (int s = 0; s < 64; ++s)
        for (int f = (s & 7) - 1; f <= (s & 7) + 1; ++f) {
            if (f < 0 || f > 7) continue;
            for (int r = (s >> 3) + 1; r < 8; ++r) spans[WHITE][s] |= uint64_t{1} << (r * 8 + f);
            for (int r = (s >> 3) - 1; r >= 0; --r) spans[BLACK][s] |= uint64_t{1} << (r * 8 + f);
        }
    return spans;
}
inline constexpr auto PawnSpans = buildPawnSpans();

}  // namespace search_detail

namespace search_detail {

// Is square k attacked by a piece of the side Attacker other than its king, the sliders' lines
// running over the given occupied squares?
template <int Attacker>
inline bool attackedByMenOver(const SearchBoard &b, int k, uint64_t occupied) {
    const uint64_t own = b.sideSquares[Attacker];
    constexpr int pawn = Attacker == WHITE ? WHITE_PAWN : BLACK_PAWN;
    // A pawn of the attacker attacks k from where a pawn of the other colour on k would attack.
    if ((KnightAttacks[k] & b.kindSquares[KNIGHT] & own) | (PawnAttacks[Attacker ^ 1][k] & b.kindSquares[pawn]))
        return true;
    const uint64_t queens = b.kindSquares[QUEEN];
    const uint64_t straight = (b.kindSquares[ROOK] | queens) & own;
    if (straight != 0 && (rookAttacks(k, occupied) & straight) != 0) return true;
    const uint64_t diagonal = (b.kindSquares[BISHOP] | queens) & own;
    return diagonal != 0 && (bishopAttacks(k, occupied) & diagonal) != 0;
}

template <int Attacker>
inline bool attackedByMenOf(const SearchBoard &b, int k) {
    return attackedByMenOver<Attacker>(b, k, b.sideSquares[0] | b.sideSquares[1]);
}

}  // namespace search_detail

// Is square k attacked by a piece of the side Attacker?
template <int Attacker>
inline bool squareAttackedBy(const SearchBoard &b, int k) {
    if (KingAttacks[k] & b.kindSquares[KING] & b.sideSquares[Attacker]) return true;
    return search_detail::attackedByMenOf<Attacker>(b, k);
}

// What a node needs to take its move back.
struct PlayedMove {
    Move move;
    int captured;  // slot taken, EMPTY for none (for en passant the pawn behind the target)
};

// Plays the move of Mover on the state's board and the node state, with the placement from its tables. Refused, with
// nothing changed, when the target holds the king of the side now to move (the position before was illegal).
template <int Mover>
inline bool playSearchMove(EvaluationState &state, Move move, NodeState &node, PlayedMove &played) {
    using namespace search_detail;
    constexpr int Enemy = Mover ^ 1;
    constexpr int enemyKing = Mover == WHITE ? BLACK_KING_SLOT : WHITE_KING_SLOT;
    constexpr int sign = Mover == WHITE ? 1 : -1;
    SearchBoard &b = state.board;
    const EvaluationTables &tables = state.tables;

    played.move = move;
    played.captured = EMPTY;
    if (move == NO_MOVE) return true;
    const int f = moveFrom(move), t = moveTo(move), kindBits = moveKind(move);
    if (kindBits == MOVE_CASTLE_KINGSIDE || kindBits == MOVE_CASTLE_QUEENSIDE) {
        const CastlingSquares c = castlingSquaresOf(b, Mover, move);
        const int before = castleKeyIndex(node, Mover);
        shiftCastlingPieces(b, Mover, c, true);
        xorKey(node, keyIndex(KING, kingSlotOf(Mover), c.kingFrom));
        xorKey(node, keyIndex(KING, kingSlotOf(Mover), c.kingTo));
        xorKey(node, keyIndex(ROOK, c.rook, c.rookFrom));
        xorKey(node, keyIndex(ROOK, c.rook, c.rookTo));
        node.placementScore +=
            placementOf<Mover>(tables, KING, c.kingTo) - placementOf<Mover>(tables, KING, c.kingFrom) +
            placementOf<Mover>(tables, ROOK, c.rookTo) - placementOf<Mover>(tables, ROOK, c.rookFrom);
        markCastled<Mover>(node, kindBits == MOVE_CASTLE_KINGSIDE);
        const int after = castleKeyIndex(node, Mover);
        if (before != after) {
            xorKey(node, before);
            xorKey(node, after);
        }
        return true;
    }
    if (b.board[t] == enemyKing) return false;

    const CastlingState oldKingside[2] = {node.castleKingside[0], node.castleKingside[1]};
    const CastlingState oldQueenside[2] = {node.castleQueenside[0], node.castleQueenside[1]};

    const int p = b.board[f];
    const int kind = b.pieceKind[p];
    int c = b.board[t];
    b.board[f] = EMPTY;
    b.board[t] = p;
    b.pieceSquare[p] = t;
    moveSquareSets(b, Mover, kind, f, t);
    b.identityKey ^= slotSquareKey(p, f) ^ slotSquareKey(p, t);
    xorKey(node, keyIndex(kind, p, f));
    xorKey(node, keyIndex(kind, p, t));
    node.placementScore += placementOf<Mover>(tables, kind, t) - placementOf<Mover>(tables, kind, f);
    const bool pawnMove = kind == WHITE_PAWN || kind == BLACK_PAWN;
    if (pawnMove) {
        xorPawnKey(node, keyIndex(kind, p, f));
        xorPawnKey(node, keyIndex(kind, p, t));
    }

    int victimSquare = t;
    if (kindBits == MOVE_EN_PASSANT) {
        victimSquare = Mover == WHITE ? t - 8 : t + 8;
        c = b.board[victimSquare];
        b.board[victimSquare] = EMPTY;
    }
    if (c != EMPTY) {
        const int ck = b.pieceKind[c];
        const int cv = b.pieceValue[c];
        b.pieceSquare[c] = -1;
        toggleSquareSets(b, Enemy, ck, victimSquare);
        b.identityKey ^= slotSquareKey(c, victimSquare) ^ slotKindKey(c, ck);
        node.materialBalance += sign * cv;
        xorKey(node, keyIndex(ck, c, victimSquare));
        node.placementScore -= placementOf<Enemy>(tables, ck, victimSquare);
        if (ck == WHITE_PAWN || ck == BLACK_PAWN) {
            --node.pawnCount[Enemy];
            xorPawnKey(node, keyIndex(ck, c, victimSquare));
            refreshPawnFile(b, node, Enemy, fileOf(victimSquare));
        } else {
            --node.pieceCount[Enemy];
            node.nonPawnMaterial[Enemy] -= cv;
        }
        castlingPieceTaken<Enemy>(node, c);
        if (pawnMove) {
            node.pawnFiles[Mover] |= 1 << fileOf(t);
            refreshPawnFile(b, node, Mover, fileOf(f));
        }
    }
    played.captured = c;

    switch (kindBits) {
        case MOVE_ORDINARY:
        case MOVE_EN_PASSANT:
            castlingPieceMoved<Mover>(node, p);
            break;
        default: {  // promotion: the pawn keeps its slot with the new kind
            static constexpr int promotedKind[4] = {QUEEN, ROOK, BISHOP, KNIGHT};
            const int index = (kindBits >> 12) - 4;
            const int newKind = promotedKind[index];
            const int newValue = b.pieceValue[PROMOTION_VALUE_SLOT[newKind]];
            const int oldValue = b.pieceValue[p];
            b.pieceKind[p] = newKind;
            b.pieceValue[p] = newValue;
            b.kindSquares[kind] ^= uint64_t{1} << t;
            b.kindSquares[newKind] ^= uint64_t{1} << t;
            b.identityKey ^= slotKindKey(p, kind) ^ slotKindKey(p, newKind);
            node.nonPawnMaterial[Mover] += newValue;
            --node.pawnCount[Mover];
            ++node.pieceCount[Mover];
            node.materialBalance += sign * (newValue - oldValue);
            xorKey(node, keyIndex(kind, p, t));
            xorKey(node, keyIndex(newKind, p, t));
            xorPawnKey(node, keyIndex(kind, p, t));
            node.placementScore += placementOf<Mover>(tables, newKind, t) - placementOf<Mover>(tables, kind, t);
            refreshPawnFile(b, node, Mover, fileOf(t));
            break;
        }
    }

    // Most moves leave every castling state as it was.
    if (node.castleKingside[0] == oldKingside[0] && node.castleKingside[1] == oldKingside[1] &&
        node.castleQueenside[0] == oldQueenside[0] && node.castleQueenside[1] == oldQueenside[1])
        return true;
    for (int side = 0; side < 2; ++side) {
        int before = castleKeyIndex(oldKingside, oldQueenside, side);
        int after = castleKeyIndex(node.castleKingside, node.castleQueenside, side);
        if (before != after) {
            xorKey(node, before);
            xorKey(node, after);
        }
    }
    return true;
}

// The board part of taking a move of Mover back (the node state is discarded with the node).
template <int Mover>
inline void takeBackSearchMove(SearchBoard &b, Move move, int captured) {
    if (move == NO_MOVE) return;
    constexpr int Enemy = Mover ^ 1;
    const int f = moveFrom(move), t = moveTo(move), kindBits = moveKind(move);
    if (kindBits == MOVE_CASTLE_KINGSIDE || kindBits == MOVE_CASTLE_QUEENSIDE) {
        search_detail::shiftCastlingPieces(b, Mover, search_detail::castlingSquaresOf(b, Mover, move), false);
        return;
    }
    const int p = b.board[t];
    b.board[f] = p;
    b.pieceSquare[p] = f;
    b.board[t] = EMPTY;
    moveSquareSets(b, Mover, b.pieceKind[p], t, f);
    b.identityKey ^= slotSquareKey(p, t) ^ slotSquareKey(p, f);
    switch (kindBits) {
        case MOVE_ORDINARY:
            break;
        case MOVE_EN_PASSANT: {
            const int victimSquare = Mover == WHITE ? t - 8 : t + 8;
            b.board[victimSquare] = captured;
            b.pieceSquare[captured] = victimSquare;
            toggleSquareSets(b, Enemy, b.pieceKind[captured], victimSquare);
            b.identityKey ^= slotSquareKey(captured, victimSquare) ^ slotKindKey(captured, b.pieceKind[captured]);
            return;
        }
        default: {
            // The promoted piece went back to f above under its new kind; it returns there a pawn.
            constexpr int pawn = Mover == WHITE ? WHITE_PAWN : BLACK_PAWN;
            b.kindSquares[b.pieceKind[p]] ^= uint64_t{1} << f;
            b.kindSquares[pawn] ^= uint64_t{1} << f;
            b.identityKey ^= slotKindKey(p, b.pieceKind[p]) ^ slotKindKey(p, pawn);
            b.pieceKind[p] = pawn;
            b.pieceValue[p] = b.pawnValue;
            break;
        }
    }
    if (captured != EMPTY) {
        b.board[t] = captured;
        b.pieceSquare[captured] = t;
        toggleSquareSets(b, Enemy, b.pieceKind[captured], t);
        b.identityKey ^= slotSquareKey(captured, t) ^ slotKindKey(captured, b.pieceKind[captured]);
    }
}

// The same board changes without any node state, around internal iterative deepening.
template <int Mover>
inline void takeBackBoardOnly(SearchBoard &b, Move move, int captured) {
    takeBackSearchMove<Mover>(b, move, captured);
}

template <int Mover>
inline void replayBoardOnly(SearchBoard &b, Move move) {
    if (move == NO_MOVE) return;
    const int f = moveFrom(move), t = moveTo(move), kindBits = moveKind(move);
    if (kindBits == MOVE_CASTLE_KINGSIDE || kindBits == MOVE_CASTLE_QUEENSIDE) {
        search_detail::shiftCastlingPieces(b, Mover, search_detail::castlingSquaresOf(b, Mover, move), true);
        return;
    }
    const int p = b.board[f];
    int c = b.board[t];
    int victimSquare = t;
    if (kindBits == MOVE_EN_PASSANT) {
        victimSquare = Mover == WHITE ? t - 8 : t + 8;
        c = b.board[victimSquare];
        b.board[victimSquare] = EMPTY;
    }
    if (c != EMPTY) {
        b.pieceSquare[c] = -1;
        toggleSquareSets(b, Mover ^ 1, b.pieceKind[c], victimSquare);
        b.identityKey ^= slotSquareKey(c, victimSquare) ^ slotKindKey(c, b.pieceKind[c]);
    }
    b.board[f] = EMPTY;
    b.board[t] = p;
    b.pieceSquare[p] = t;
    moveSquareSets(b, Mover, b.pieceKind[p], f, t);
    b.identityKey ^= slotSquareKey(p, f) ^ slotSquareKey(p, t);
    if (isPromotion(move)) {
        static constexpr int promotedKind[4] = {QUEEN, ROOK, BISHOP, KNIGHT};
        const int index = (kindBits >> 12) - 4;
        b.kindSquares[b.pieceKind[p]] ^= uint64_t{1} << t;
        b.kindSquares[promotedKind[index]] ^= uint64_t{1} << t;
        b.identityKey ^= slotKindKey(p, b.pieceKind[p]) ^ slotKindKey(p, promotedKind[index]);
        b.pieceKind[p] = promotedKind[index];
        b.pieceValue[p] = b.pieceValue[PROMOTION_VALUE_SLOT[promotedKind[index]]];
    }
}

// After Mover's move: is Mover's king attacked (for castling also the square passed over and the
// square it started from)?
template <int Mover>
inline bool moverKingAttacked(const SearchBoard &b, Move move) {
    constexpr int Enemy = Mover ^ 1;
    const int k = b.pieceSquare[Mover == WHITE ? WHITE_KING_SLOT : BLACK_KING_SLOT];
    if (squareAttackedBy<Enemy>(b, k)) return true;
    if (isCastling(move)) {
        // Every square the king stood on, crossed or reached, as the board stood before the move: a
        // Chess960 rook may now stand between an attacker and one of them.
        const search_detail::CastlingSquares c = search_detail::castlingSquaresOf(b, Mover, move);
        const uint64_t before =
            ((b.sideSquares[0] | b.sideSquares[1]) & ~(uint64_t{1} << c.kingTo) & ~(uint64_t{1} << c.rookTo)) |
            uint64_t{1} << c.kingFrom | uint64_t{1} << c.rookFrom;
        for (uint64_t path = castlingKingPath(Mover, castlingWingOf(move), c.kingFrom); path != 0; path &= path - 1) {
            const int square = std::countr_zero(path);
            if ((KingAttacks[square] & b.kindSquares[KING] & b.sideSquares[Enemy]) ||
                search_detail::attackedByMenOver<Enemy>(b, square, before))
                return true;
        }
    }
    return false;
}

// Is the king of Side (the side to move) attacked by an enemy piece other than the enemy king?
template <int Side>
inline bool kingInCheck(const SearchBoard &b) {
    return search_detail::attackedByMenOf<Side ^ 1>(b,
                                                    b.pieceSquare[Side == WHITE ? WHITE_KING_SLOT : BLACK_KING_SLOT]);
}

// Would a pawn of Side arriving on s be passed?
template <int Side>
inline bool makesPassedPawn(const SearchBoard &b, int s, const NodeState &node) {
    constexpr int enemyPawn = Side == WHITE ? BLACK_PAWN : WHITE_PAWN;
    // Only files that hold an enemy pawn can stop it.
    const int files = node.pawnFiles[Side ^ 1];
    const int f = fileOf(s);
    if (((files >> f) & 1) == 0 && (f == 0 || ((files >> (f - 1)) & 1) == 0) &&
        (f == 7 || ((files >> (f + 1)) & 1) == 0))
        return true;
    return (b.kindSquares[enemyPawn] & search_detail::PawnSpans[Side][s]) == 0;
}

// Would Side's piece on from, moved to to, attack target directly (the piece still stands on from)?
template <int Side>
inline bool attacksSquare(const SearchBoard &b, int from, int to, int target) {
    if (target < 0) return false;
    const int d = DirectionTable[to][target];
    if (d == 0) return false;
    const int kind = b.pieceKind[b.board[from]];
    switch (StepKind[std::abs(d)]) {
        case STEP_ORTHOGONAL:
            return (kind == QUEEN || kind == ROOK) && search_detail::lineEmpty(b, to, target);
        case STEP_DIAGONAL:
            if (kind == QUEEN || kind == BISHOP) return search_detail::lineEmpty(b, to, target);
            if constexpr (Side == WHITE)
                return kind == WHITE_PAWN && to + d == target && d > 0;
            else
                return kind == BLACK_PAWN && to + d == target && d < 0;
        case STEP_KNIGHT:
            return kind == KNIGHT;
        default:
            return false;
    }
}
