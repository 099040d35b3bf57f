#include "search/ordering_tables.h"

#include <cstring>

#include "eval/search_board.h"

void clearOrderingTables(OrderingTables &t) { std::memset(&t, 0, sizeof t); }

void halveHistory(OrderingTables &t, int side) {
    // Counters and maximum are halved together, so the maximum still bounds them and their order
    // survives, apart from new ties.
    for (auto &byKind : t.history[side])
        for (int32_t &counter : byKind) counter >>= 1;
    t.historyMax[side] >>= 1;
}

namespace {

// The squares attacked by the pawns of the side not to move.
template <int Side>
uint64_t enemyPawnAttacks(const SearchBoard &b) {
    constexpr uint64_t fileA = 0x0101010101010101ull, fileH = fileA << 7;
    if constexpr (Side == WHITE) {
        const uint64_t pawns = b.kindSquares[BLACK_PAWN];
        // Masking the edge file first stops a shift from wrapping round the board: a pawn on 36
        // attacks 27 and 29, but one on 39 must not reach 32.
        return ((pawns & ~fileA) >> 9) | ((pawns & ~fileH) >> 7);
    } else {
        const uint64_t pawns = b.kindSquares[WHITE_PAWN];
        return ((pawns & ~fileH) << 9) | ((pawns & ~fileA) << 7);
    }
}

// Squares on the own side of the two last ranks: rank 7 and 8 for White, 2 and 1 for Black.
template <int Side>
bool nearPromotion(int t) {
    return Side == WHITE ? t >= 48 : t < 16;
}

// Ordering scores, highest first: the hash move, a queen promotion, the captures by their gain in
// pawns around CAPTURE_ORDER (en passant at it), the killers; then around LOW_ORDER_BASE the captures
// that lose material on a square an enemy pawn guards (below it by the loss), the moves of a piece
// onto a square an enemy pawn attacks (below it by the piece's worth in pawns), and the other quiet
// moves by their history (above it).
constexpr int HASH_MOVE_ORDER = 65535;
constexpr int QUEEN_PROMOTION_ORDER = 65530;
constexpr int CAPTURE_ORDER = 65510;
constexpr int NEWEST_KILLER_ORDER = 65498;
constexpr int OLDER_KILLER_ORDER = 65497;
constexpr int LOW_ORDER_BASE = 12;
constexpr int COUNTER_MOVE_BONUS = 1000;
// Histories are shifted down until the largest fits in this many bits.
constexpr int HISTORY_ORDER_BITS = 15;
// A piece worth more than this (any but a pawn) is not moved where an enemy pawn takes it.
constexpr int ABOVE_PAWN_VALUE = 512;

}  // namespace

template <int Side>
void orderMoves(OrderingTables &tables, const SearchBoard &b, ScoredMove *list, Move firstMove, Move previousMove,
                const NodeState &node) {
    Move counter = NO_MOVE;
    if (previousMove != NO_MOVE) {
        int q = moveTo(previousMove);
        int kind = b.pieceKind[b.board[q]];
        if (kind >= 0) counter = tables.counterMove[Side][kind][q];
    }
    int shift = 0;
    for (int32_t m = tables.historyMax[Side] >> HISTORY_ORDER_BITS; m != 0; m >>= 1) ++shift;
    tables.historyShift[Side] = shift;
    const uint32_t killers = tables.killer[Side][node.searchPly < KILLER_PLIES ? node.searchPly : KILLER_PLIES - 1];
    const Move newest = newestKiller(killers), older = olderKiller(killers);
    const Move first = firstMove;
    const uint64_t pawnAttacked = enemyPawnAttacks<Side>(b);

    for (ScoredMove *entry = list; !isListEnd(*entry); ++entry) {
        const Move m = entry->move;
        const int s = moveFrom(m), t = moveTo(m);
        const int mover = b.board[s];
        int score;
        if (m == first) {
            score = HASH_MOVE_ORDER;
        } else if (moveKind(m) == MOVE_PROMOTE_QUEEN) {
            score = QUEEN_PROMOTION_ORDER;
        } else if (b.board[t] != EMPTY) {
            int gain = (b.pieceValue[b.board[t]] - b.pieceValue[mover]) / PAWN_VALUE;
            if (gain >= 0 || nearPromotion<Side>(t) || !((pawnAttacked >> t) & 1))
                score = (CAPTURE_ORDER + gain) & 0xFFFF;
            else
                score = LOW_ORDER_BASE + gain;
        } else if (b.pieceValue[mover] > ABOVE_PAWN_VALUE && !nearPromotion<Side>(t) && ((pawnAttacked >> t) & 1)) {
            score = LOW_ORDER_BASE - b.pieceValue[mover] / PAWN_VALUE;
        } else if (moveKind(m) == MOVE_EN_PASSANT) {
            score = CAPTURE_ORDER;
        } else if (m == newest) {
            score = NEWEST_KILLER_ORDER;
        } else if (m == older) {
            score = OLDER_KILLER_ORDER;
        } else {
            score = LOW_ORDER_BASE + (tables.history[Side][b.pieceKind[mover]][t] >> shift);
            if (m == counter) score += COUNTER_MOVE_BONUS;
        }
        entry->score = static_cast<int16_t>(score);
    }
}

template void orderMoves<WHITE>(OrderingTables &, const SearchBoard &, ScoredMove *, Move, Move, const NodeState &);
template void orderMoves<BLACK>(OrderingTables &, const SearchBoard &, ScoredMove *, Move, Move, const NodeState &);
