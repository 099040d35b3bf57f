/*
 * Converts a position to bitboards, plays moves on copies of them and generates legal moves
 * straight from the sets. The generator finds checks and pins first and masks the targets of the
 * other pieces with them, so most moves need no trial. King steps, en passant and castling are
 * instead tested for attacks over a changed occupancy. One enumeration feeds either a counter or a
 * list writer, so both agree on what is legal. Castling assumes that a held right has its king and
 * rook at home, which setsPlayCastlingOf tests on the position.
 */
#include "board/set_board.h"

#include <array>
#include <bit>

#include "board/attack_sets.h"

namespace {

constexpr uint64_t FILE_A = 0x0101010101010101ull;
constexpr uint64_t FILE_H = FILE_A << 7;
constexpr uint64_t RANK_1 = 0xFFull;
constexpr uint64_t RANK_3 = RANK_1 << 16;
constexpr uint64_t RANK_6 = RANK_1 << 40;
constexpr uint64_t RANK_8 = RANK_1 << 56;

// The rights that survive a move from or to each square: the kings' and rooks' home squares end theirs.
constexpr std::array<int, 64> buildRightsKept() {
    std::array<int, 64> kept{};
    for (int &k : kept) k = 15;
    // The & 15 drops the high bits that ~ sets: e1 keeps 12, which is Black's two rights.
    kept[4] = ~(WHITE_KINGSIDE_RIGHT | WHITE_QUEENSIDE_RIGHT) & 15;
    kept[7] = ~WHITE_KINGSIDE_RIGHT & 15;
    kept[0] = ~WHITE_QUEENSIDE_RIGHT & 15;
    kept[60] = ~(BLACK_KINGSIDE_RIGHT | BLACK_QUEENSIDE_RIGHT) & 15;
    kept[63] = ~BLACK_KINGSIDE_RIGHT & 15;
    kept[56] = ~BLACK_QUEENSIDE_RIGHT & 15;
    return kept;
}
constexpr auto RightsKept = buildRightsKept();

// The pieces among `by` attacking square q over the occupancy.
inline uint64_t attackers(const SetBoard &b, uint64_t by, int side, int q, uint64_t occupied) {
    // Looks outward from q with each kind's own pattern and keeps the pieces found there. Pawns
    // need the other side's pattern: a white pawn attacks q exactly when a black pawn on q would
    // attack it. The occupancy is passed separately so that callers can test a board on which
    // pieces have moved; a captured piece must also be taken out of `by`.
    return by & ((KnightAttacks[q] & b.knights) | (KingAttacks[q] & b.kings) | (PawnAttacks[side ^ 1][q] & b.pawns) |
                 (bishopAttacks(q, occupied) & b.diagonal) | (rookAttacks(q, occupied) & b.straight));
}

inline uint64_t pawnAdvance(uint64_t set, int side) { return side == WHITE ? set << 8 : set >> 8; }

// Every legal move of the side to move, handed to the sink as target sets: piece(from, targets),
// pawns(targets, step) and promotions(targets, step) with the pawn standing step behind each target,
// and single(move) for en passant and castling.
template <int Side, typename Sink>
inline void enumerateSide(const SetBoard &b, Sink &out) {
    constexpr int side = Side, enemy = Side ^ 1;
    const uint64_t own = b.side[side], theirs = b.side[enemy];
    const uint64_t occupied = own | theirs;
    // Needs a king of the moving side: countr_zero of an empty set is 64, which is no square.
    const int king = std::countr_zero(b.kings & own);

    // King steps, tested with the king off the board so that it cannot hide behind itself.
    const uint64_t withoutKing = occupied ^ squareBit(king);
    uint64_t steps = 0;
    // t & (0 - t) isolates the lowest bit and t &= t - 1 removes it: 0x28 yields 0x08, then 0x20.
    // A piece on the target square does not attack its own square, so a capture is refused only
    // when another piece guards it.
    for (uint64_t t = KingAttacks[king] & ~own; t != 0; t &= t - 1)
        if (attackers(b, theirs, enemy, std::countr_zero(t), withoutKing) == 0) steps |= t & (0 - t);
    out.piece(king, steps);

    const uint64_t checkers = attackers(b, theirs, enemy, king, occupied);
    // Nonzero only with two or more checkers. No single capture or block answers both, so the king
    // steps already reported are all the legal moves.
    if (checkers & (checkers - 1)) return;
    uint64_t target = ~own;
    // With one checker, other pieces must capture it or land between it and the king. En passant
    // does not use this mask, because it can remove a checking pawn without landing on its square.
    if (checkers != 0) target = checkers | Between[king][std::countr_zero(checkers)];

    // Own pieces pinned to the king, each allowed only the stretch up to its pinner.
    uint64_t pinned = 0;
    // Left uninitialised: an entry is written when its square joins `pinned` and read only for
    // squares in that set.
    uint64_t pinLine[64];
    // Enemy sliders that would reach the king on an empty board, whatever stands in between.
    const uint64_t snipers = ((rookAttacks(king, 0) & b.straight) | (bishopAttacks(king, 0) & b.diagonal)) & theirs;
    for (uint64_t s = snipers; s != 0; s &= s - 1) {
        const int sniper = std::countr_zero(s);
        const uint64_t between = Between[king][sniper] & occupied;
        // A pin needs exactly one piece in between, and an own one. With none the slider is
        // already a checker, with two neither is pinned, and a lone enemy piece blocks its own
        // side.
        if (between != 0 && (between & (between - 1)) == 0 && (between & own) != 0) {
            pinned |= between;
            // With the king on e1, a rook on e8 and an own piece on e4, the line is e2 to e8, so
            // capturing the pinner stays allowed.
            pinLine[std::countr_zero(between)] = Between[king][sniper] | squareBit(sniper);
        }
    }
    auto allowed = [&](int q) { return (pinned >> q) & 1 ? target & pinLine[q] : target; };

    // A pinned knight has no move, since its jump cannot stay on the line to its king.
    for (uint64_t s = own & b.knights & ~pinned; s != 0; s &= s - 1) {
        const int q = std::countr_zero(s);
        out.piece(q, KnightAttacks[q] & target);
    }
    // Queens are in both slider sets, so each is reported twice, here with its diagonal targets
    // and below with its straight ones. The two target sets do not overlap, so no move is
    // repeated.
    for (uint64_t s = own & b.diagonal; s != 0; s &= s - 1) {
        const int q = std::countr_zero(s);
        out.piece(q, bishopAttacks(q, occupied) & allowed(q));
    }
    for (uint64_t s = own & b.straight; s != 0; s &= s - 1) {
        const int q = std::countr_zero(s);
        out.piece(q, rookAttacks(q, occupied) & allowed(q));
    }

    // Pawns a set at a time: the unpinned ones together, each pinned one with its own line.
    const int forward = side == WHITE ? 8 : -8;
    const uint64_t lastRank = side == WHITE ? RANK_8 : RANK_1;
    auto pawnMoves = [&](uint64_t pawns, uint64_t may) {
        // Not yet limited by `may`, because a double step can answer a check that the single step
        // does not. With the king on h4 and a rook on a4, d2-d4 blocks although d3 is outside the
        // mask.
        const uint64_t single = pawnAdvance(pawns, side) & ~occupied;
        // A single step that lands on the third rank (the sixth for Black) started from the pawn's
        // home rank, so only those pawns go on to a second step.
        const uint64_t twice = pawnAdvance(single & (side == WHITE ? RANK_3 : RANK_6), side) & ~occupied & may;
        const uint64_t ahead = single & may;
        // Dropping the edge file before the shift stops wrapping: a pawn on a2 (8) shifted by 7
        // would land on h2 (15).
        const uint64_t west = (side == WHITE ? (pawns & ~FILE_A) << 7 : (pawns & ~FILE_A) >> 9) & theirs & may;
        const uint64_t east = (side == WHITE ? (pawns & ~FILE_H) << 9 : (pawns & ~FILE_H) >> 7) & theirs & may;
        out.pawns(ahead & ~lastRank, forward);
        out.promotions(ahead & lastRank, forward);
        out.pawns(twice, 2 * forward);
        out.pawns(west & ~lastRank, side == WHITE ? 7 : -9);
        out.promotions(west & lastRank, side == WHITE ? 7 : -9);
        out.pawns(east & ~lastRank, side == WHITE ? 9 : -7);
        out.promotions(east & lastRank, side == WHITE ? 9 : -7);
    };
    const uint64_t ownPawns = own & b.pawns;
    pawnMoves(ownPawns & ~pinned, target);
    // Pinned pawns go one at a time, as each may have a different line.
    for (uint64_t s = ownPawns & pinned; s != 0; s &= s - 1) {
        const int q = std::countr_zero(s);
        pawnMoves(squareBit(q), target & pinLine[q]);
    }

    // En passant right after the enemy's double step: tried on the sets, as it can uncover the king
    // along the rank.
    const Move incoming = b.incoming;
    if (incoming != NO_MOVE && moveKind(incoming) == MOVE_ORDINARY) {
        const int from = moveFrom(incoming), to = moveTo(incoming);
        // Black's e7-e5 goes from 52 on rank index 6 to 36 on rank index 4. An ordinary pawn move
        // between those ranks can only be a double step.
        const bool doubleStep = ((theirs & b.pawns) >> to & 1) && rankOf(from) == (enemy == WHITE ? 1 : 6) &&
                                rankOf(to) == (enemy == WHITE ? 3 : 4);
        if (doubleStep) {
            const int behind = to + forward;
            for (int beside : {to - 1, to + 1}) {
                // The rank test rejects neighbours across the board's edge: for a pawn on a5 (32),
                // to - 1 is 31, which is h4.
                if (beside < 0 || beside > 63 || rankOf(beside) != rankOf(to) || !((ownPawns >> beside) & 1)) continue;
                // Both pawns leave their rank at once, which the pin search cannot see because it
                // looks for a single piece in between. This full test also covers ordinary pins
                // and checks, so neither `target` nor `pinLine` is needed here.
                const uint64_t after = (occupied ^ squareBit(beside) ^ squareBit(to)) | squareBit(behind);
                if (attackers(b, theirs & ~squareBit(to), enemy, king, after) == 0)
                    out.single(makeMove(beside, behind, MOVE_EN_PASSANT));
            }
        }
    }

    // Castling: the king's square, the square it passes and its target unattacked once king and rook
    // have moved.
    if (checkers == 0) {
        const int home = side == WHITE ? 0 : 56;
        const int kingside = side == WHITE ? WHITE_KINGSIDE_RIGHT : BLACK_KINGSIDE_RIGHT;
        const int queenside = side == WHITE ? WHITE_QUEENSIDE_RIGHT : BLACK_QUEENSIDE_RIGHT;
        auto safe = [&](uint64_t after, int a, int b2, int c) {
            return attackers(b, theirs, enemy, a, after) == 0 && attackers(b, theirs, enemy, b2, after) == 0 &&
                   attackers(b, theirs, enemy, c, after) == 0;
        };
        // The f and g squares must be empty.
        if ((b.rights & kingside) && !((occupied >> (home + 5)) & 3)) {
            // Flips e to h: king and rook leave e and h and appear on g and f. The xor is right
            // only if both stand at home, as a held right implies.
            const uint64_t after = occupied ^ (uint64_t{0xF0} << home);
            if (safe(after, home + 6, home + 5, home + 4))
                out.single(side == WHITE ? WHITE_CASTLE_KINGSIDE : BLACK_CASTLE_KINGSIDE);
        }
        // b, c and d must be empty, but b is not tested for attack, since only the rook crosses
        // it.
        if ((b.rights & queenside) && !((occupied >> (home + 1)) & 7)) {
            // 0x1D flips a, c, d and e: the rook goes from a to d, the king from e to c.
            const uint64_t after = occupied ^ (uint64_t{0x1D} << home);
            if (safe(after, home + 2, home + 3, home + 4))
                out.single(side == WHITE ? WHITE_CASTLE_QUEENSIDE : BLACK_CASTLE_QUEENSIDE);
        }
    }
}

template <typename Sink>
inline void enumerateLegal(const SetBoard &b, Sink &out) {
    if (b.toMove == WHITE)
        enumerateSide<WHITE>(b, out);
    else
        enumerateSide<BLACK>(b, out);
}

// A sink that counts by popcount without building moves. Its four methods must keep the signatures
// that enumerateSide calls, as Lister's do.
struct Counter {
    int n = 0;
    void piece(int, uint64_t targets) { n += std::popcount(targets); }
    void pawns(uint64_t targets, int) { n += std::popcount(targets); }
    void promotions(uint64_t targets, int) { n += 4 * std::popcount(targets); }
    void single(Move) { ++n; }
};

// Writes the moves in the rules generator's codes, promotions in its order.
struct Lister {
    // The caller's buffer; it needs room for every move plus the closing NO_MOVE.
    Move *list;
    int n = 0;
    void piece(int from, uint64_t targets) {
        for (; targets != 0; targets &= targets - 1) list[n++] = makeMove(from, std::countr_zero(targets));
    }
    void pawns(uint64_t targets, int step) {
        for (; targets != 0; targets &= targets - 1) {
            const int to = std::countr_zero(targets);
            // The step leads back to the origin: e2-e4 arrives as target 28 with step 16, giving
            // 12.
            list[n++] = makeMove(to - step, to);
        }
    }
    void promotions(uint64_t targets, int step) {
        for (; targets != 0; targets &= targets - 1) {
            const int to = std::countr_zero(targets);
            for (int kind : {MOVE_PROMOTE_QUEEN, MOVE_PROMOTE_ROOK, MOVE_PROMOTE_BISHOP, MOVE_PROMOTE_KNIGHT})
                list[n++] = makeMove(to - step, to, kind);
        }
    }
    void single(Move move) { list[n++] = move; }
};

}  // namespace

SetBoard setBoardOf(const Position &p, int side, Move incoming) {
    SetBoard b{};
    for (int slot = 0; slot < 32; ++slot) {
        const int q = p.pieceSquare[slot];
        if (q < 0) continue;
        const uint64_t bit = squareBit(q);
        b.side[sideOfSlot(slot)] |= bit;
        switch (p.pieceKind[slot]) {
            case KING:
                b.kings |= bit;
                break;
            case QUEEN:
                b.diagonal |= bit;
                b.straight |= bit;
                break;
            case ROOK:
                b.straight |= bit;
                break;
            case BISHOP:
                b.diagonal |= bit;
                break;
            case KNIGHT:
                b.knights |= bit;
                break;
            // Both pawn kinds land here; their colour is kept only in the side sets.
            default:
                b.pawns |= bit;
                break;
        }
    }
    b.toMove = side;
    // CASTLED and CASTLING_LOST both give no bit, as neither allows castling any more.
    b.rights = (p.castleKingside[WHITE] == CASTLING_POSSIBLE ? WHITE_KINGSIDE_RIGHT : 0) |
               (p.castleQueenside[WHITE] == CASTLING_POSSIBLE ? WHITE_QUEENSIDE_RIGHT : 0) |
               (p.castleKingside[BLACK] == CASTLING_POSSIBLE ? BLACK_KINGSIDE_RIGHT : 0) |
               (p.castleQueenside[BLACK] == CASTLING_POSSIBLE ? BLACK_QUEENSIDE_RIGHT : 0);
    b.incoming = incoming;
    return b;
}

bool setsPlayCastlingOf(const Position &p) {
    for (int side : {WHITE, BLACK}) {
        const int home = side == WHITE ? 0 : 56;
        const bool kingside = p.castleKingside[side] == CASTLING_POSSIBLE,
                   queenside = p.castleQueenside[side] == CASTLING_POSSIBLE;
        // A side without rights passes wherever its pieces stand. A captured rook has square -1
        // and so fails the corner tests below.
        if ((kingside || queenside) && p.pieceSquare[kingSlotOf(side)] != home + 4) return false;
        if (kingside && p.pieceSquare[slotOf(side, H_ROOK_OFFSET)] != home + 7) return false;
        if (queenside && p.pieceSquare[slotOf(side, A_ROOK_OFFSET)] != home) return false;
    }
    return true;
}

SetBoard playOnSets(const SetBoard &b, Move move) {
    SetBoard c = b;
    const int mover = b.toMove, enemy = mover ^ 1;
    const int from = moveFrom(move), to = moveTo(move);
    const uint64_t toBit = squareBit(to), span = squareBit(from) | toBit;

    // A captured piece leaves every set; the moving piece then carries its kind's bit along.
    c.side[enemy] &= ~toBit;
    c.pawns &= ~toBit;
    c.knights &= ~toBit;
    c.diagonal &= ~toBit;
    c.straight &= ~toBit;
    c.side[mover] ^= span;
    // 0 - 1 is all ones and 0 - 0 is zero, so the flip happens only in sets that hold the moving
    // piece. A queen is carried in both slider sets.
    auto carry = [&](uint64_t &set) { set ^= (0 - ((set >> from) & 1)) & span; };
    carry(c.pawns);
    carry(c.knights);
    carry(c.kings);
    carry(c.diagonal);
    carry(c.straight);

    const int home = mover == WHITE ? 0 : 56;
    switch (moveKind(move)) {
        case MOVE_ORDINARY:
            break;
        case MOVE_CASTLE_KINGSIDE: {
            // The king has already moved through the span above; only the rook's jump from h to f
            // remains.
            const uint64_t rook = squareBit(home + 7) | squareBit(home + 5);
            c.side[mover] ^= rook;
            c.straight ^= rook;
            break;
        }
        case MOVE_CASTLE_QUEENSIDE: {
            const uint64_t rook = squareBit(home) | squareBit(home + 3);
            c.side[mover] ^= rook;
            c.straight ^= rook;
            break;
        }
        case MOVE_EN_PASSANT: {
            // The captured pawn is not on the target square: after White's d5xe6 (to = 44) it is
            // removed from e5 (36).
            const uint64_t taken = squareBit(mover == WHITE ? to - 8 : to + 8);
            c.side[enemy] ^= taken;
            c.pawns ^= taken;
            break;
        }
        case MOVE_PROMOTE_QUEEN:
            // The carry has brought the pawn to the last rank, so here it only changes kind; the
            // side set is already right.
            c.pawns ^= toBit;
            c.diagonal |= toBit;
            c.straight |= toBit;
            break;
        case MOVE_PROMOTE_ROOK:
            c.pawns ^= toBit;
            c.straight |= toBit;
            break;
        case MOVE_PROMOTE_BISHOP:
            c.pawns ^= toBit;
            c.diagonal |= toBit;
            break;
        // The only kind left is the knight promotion.
        default:
            c.pawns ^= toBit;
            c.knights |= toBit;
            break;
    }
    // Both squares count, as a capture on a corner ends the enemy's right: Rh1xh8 turns 15 into 15
    // & 14 & 11 = 10, leaving the two queenside rights.
    c.rights &= RightsKept[from] & RightsKept[to];
    c.toMove = enemy;
    c.incoming = move;
    return c;
}

int countLegalOnSets(const SetBoard &board) {
    Counter counter;
    enumerateLegal(board, counter);
    return counter.n;
}

int listLegalOnSets(const SetBoard &board, Move *list) {
    Lister lister{list};
    enumerateLegal(board, lister);
    // The end mark is not counted in the returned number; with no legal move it is the first
    // entry.
    list[lister.n] = NO_MOVE;
    return lister.n;
}
