#include "board/legal_move_count.h"

#include <bit>

#include "board/attack_sets.h"

namespace {

struct Sets {
    uint64_t side[2];
    uint64_t pawns[2];
    uint64_t knights, kings, diagonal, straight;  // diagonal: bishops and queens; straight: rooks and queens
};

Sets setsOf(const Position &p) {
    Sets s{};
    for (int slot = 0; slot < 32; ++slot) {
        const int q = p.pieceSquare[slot];
        if (q < 0) continue;
        const uint64_t bit = squareBit(q);
        s.side[slot < 16 ? WHITE : BLACK] |= bit;
        switch (p.pieceKind[slot]) {
            case KING:
                s.kings |= bit;
                break;
            case QUEEN:
                s.diagonal |= bit;
                s.straight |= bit;
                break;
            case ROOK:
                s.straight |= bit;
                break;
            case BISHOP:
                s.diagonal |= bit;
                break;
            case KNIGHT:
                s.knights |= bit;
                break;
            case WHITE_PAWN:
                s.pawns[WHITE] |= bit;
                break;
            case BLACK_PAWN:
                s.pawns[BLACK] |= bit;
                break;
            default:
                break;
        }
    }
    return s;
}

// The pieces of `by` (within mask) attacking square q over the occupancy.
uint64_t attackers(const Sets &s, int by, int q, uint64_t occupied, uint64_t mask) {
    const uint64_t pieces = s.side[by] & mask;
    return pieces &
           ((KnightAttacks[q] & s.knights) | (KingAttacks[q] & s.kings) | (PawnAttacks[by ^ 1][q] & s.pawns[by]) |
            (bishopAttacks(q, occupied) & s.diagonal) | (rookAttacks(q, occupied) & s.straight));
}

}  // namespace

int countLegalMovesBySets(const Position &p, int side, Move incoming) {
    const Sets s = setsOf(p);
    const int enemy = side ^ 1;
    const uint64_t own = s.side[side], theirs = s.side[enemy];
    const uint64_t occupied = own | theirs;
    const int king = p.pieceSquare[side == WHITE ? WHITE_KING_SLOT : BLACK_KING_SLOT];
    const uint64_t all = ~uint64_t{0};
    int count = 0;

    // King steps, tested with the king off the board so that it cannot hide behind itself.
    const uint64_t withoutKing = occupied ^ squareBit(king);
    for (uint64_t t = KingAttacks[king] & ~own; t != 0; t &= t - 1)
        if (attackers(s, enemy, std::countr_zero(t), withoutKing, all) == 0) ++count;

    const uint64_t checkers = attackers(s, enemy, king, occupied, all);
    if (std::popcount(checkers) > 1) return count;
    uint64_t target = ~own;
    if (checkers != 0) {
        const int checker = std::countr_zero(checkers);
        target = checkers | Between[king][checker];
    }

    // Own pieces pinned to the king, each allowed only the stretch up to its pinner.
    uint64_t pinned = 0;
    uint64_t pinLine[64];
    const uint64_t snipers = ((rookAttacks(king, 0) & s.straight) | (bishopAttacks(king, 0) & s.diagonal)) & theirs;
    for (uint64_t b = snipers; b != 0; b &= b - 1) {
        const int sniper = std::countr_zero(b);
        const uint64_t between = Between[king][sniper] & occupied;
        if (between != 0 && (between & (between - 1)) == 0 && (between & own) != 0) {
            pinned |= between;
            pinLine[std::countr_zero(between)] = Between[king][sniper] | squareBit(sniper);
        }
    }
    auto allowed = [&](int q) { return (pinned >> q) & 1 ? target & pinLine[q] : target; };

    for (uint64_t b = own & s.knights & ~pinned; b != 0; b &= b - 1)
        count += std::popcount(KnightAttacks[std::countr_zero(b)] & target);
    for (uint64_t b = own & s.diagonal; b != 0; b &= b - 1) {
        const int q = std::countr_zero(b);
        count += std::popcount(bishopAttacks(q, occupied) & allowed(q));
    }
    for (uint64_t b = own & s.straight; b != 0; b &= b - 1) {
        const int q = std::countr_zero(b);
        count += std::popcount(rookAttacks(q, occupied) & allowed(q));
    }

    const int forward = side == WHITE ? 8 : -8;
    const int startRank = side == WHITE ? 1 : 6;
    const int lastRank = side == WHITE ? 7 : 0;
    for (uint64_t b = s.pawns[side]; b != 0; b &= b - 1) {
        const int q = std::countr_zero(b);
        const uint64_t may = allowed(q);
        const int moves = rankOf(q + forward) == lastRank ? 4 : 1;
        const int ahead = q + forward;
        if (!((occupied >> ahead) & 1)) {
            if ((may >> ahead) & 1) count += moves;
            const int twoAhead = ahead + forward;
            if (rankOf(q) == startRank && !((occupied >> twoAhead) & 1) && ((may >> twoAhead) & 1)) ++count;
        }
        count += moves * std::popcount(PawnAttacks[side][q] & theirs & may);
    }

    // En passant right after the enemy's double step: tried on the sets, as it can uncover the king
    // along the rank.
    if (incoming != 0 && moveKind(incoming) == MOVE_ORDINARY) {
        const int from = moveFrom(incoming), to = moveTo(incoming);
        const bool doubleStep = ((s.pawns[enemy] >> to) & 1) && rankOf(from) == (enemy == WHITE ? 1 : 6) &&
                                rankOf(to) == (enemy == WHITE ? 3 : 4);
        if (doubleStep) {
            const int behind = to + forward;
            for (int beside : {to - 1, to + 1}) {
                if (beside < 0 || beside > 63 || rankOf(beside) != rankOf(to) || !((s.pawns[side] >> beside) & 1))
                    continue;
                const uint64_t after = (occupied ^ squareBit(beside) ^ squareBit(to)) | squareBit(behind);
                if (attackers(s, enemy, king, after, ~squareBit(to)) == 0) ++count;
            }
        }
    }

    // Castling: the king's square, the square it passes and its target unattacked once king and rook
    // have moved.
    if (checkers == 0) {
        const int home = side == WHITE ? 0 : 56;
        if (p.castleKingside[side] == CASTLING_POSSIBLE && !((occupied >> (home + 5)) & 1) &&
            !((occupied >> (home + 6)) & 1)) {
            const uint64_t after =
                occupied ^ squareBit(home + 4) ^ squareBit(home + 6) ^ squareBit(home + 7) ^ squareBit(home + 5);
            if (attackers(s, enemy, home + 6, after, all) == 0 && attackers(s, enemy, home + 5, after, all) == 0 &&
                attackers(s, enemy, home + 4, after, all) == 0)
                ++count;
        }
        if (p.castleQueenside[side] == CASTLING_POSSIBLE && !((occupied >> (home + 1)) & 1) &&
            !((occupied >> (home + 2)) & 1) && !((occupied >> (home + 3)) & 1)) {
            const uint64_t after =
                occupied ^ squareBit(home + 4) ^ squareBit(home + 2) ^ squareBit(home) ^ squareBit(home + 3);
            if (attackers(s, enemy, home + 2, after, all) == 0 && attackers(s, enemy, home + 3, after, all) == 0 &&
                attackers(s, enemy, home + 4, after, all) == 0)
                ++count;
        }
    }
    return count;
}
