/*
 * Rates each move of a node by combining the search's memory (history, counter moves, killers)
 * with what the board shows: victims, movers and enemy pawn guards. The scoring tests run in a
 * fixed order and the first that fits decides, so moving a branch changes the ranking. Clearing
 * and halving maintain the counters that the scoring reads.
 */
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

}  // namespace

template <int Side>
void orderMoves(OrderingTables &tables, const SearchBoard &b, ScoredMove *list, Move firstMove, Move previousMove,
                const NodeState &node) {
    int counter = 0;
    if (previousMove != 0) {
        int q = moveTo(previousMove);
        int kind = b.pieceKind[b.board[q]];
        if (kind >= 0) counter = tables.counterMove[Side][kind][q];
    }
    int shift = 0;
    // The shift brings the largest counter below 32768, which keeps quiet moves under the killers
    // even with the counter-move bonus: a maximum of 100000 gives 3, so shift 2 and at most 25000.
    for (int32_t m = tables.historyMax[Side] >> 15; m != 0; m >>= 1) ++shift;
    tables.historyShift[Side] = shift;
    const uint32_t killers = tables.killer[Side][node.searchPly < KILLER_PLIES ? node.searchPly : KILLER_PLIES - 1];
    const int newest = newestKiller(killers), older = olderKiller(killers);
    const int first = entryMove(firstMove);
    const uint64_t pawnAttacked = enemyPawnAttacks<Side>(b);

    for (ScoredMove *entry = list; *entry != 0; ++entry) {
        const int m = entryMove(*entry);
        const int s = moveFrom(m), t = moveTo(m);
        const int mover = b.board[s];
        int score;
        if (m == first) {
            score = 65535;
        } else if (moveKind(m) == MOVE_PROMOTE_QUEEN) {
            score = 65530;
        } else if (b.board[t] != EMPTY) {
            int gain = (b.pieceValue[b.board[t]] - b.pieceValue[mover]) / 400;
            // The division truncates towards zero, so giving up less than 400 still counts as an
            // even capture.
            if (gain >= 0 || nearPromotion<Side>(t) || !((pawnAttacked >> t) & 1))
                score = (65510 + gain) & 0xFFFF;
            else
                score = 12 + gain;
        } else if (b.pieceValue[mover] > 512 && !nearPromotion<Side>(t) && ((pawnAttacked >> t) & 1)) {
            // Tested before the killers, so even a killer scores under 12 here.
            score = 12 - b.pieceValue[mover] / 400;
        } else if (moveKind(m) == MOVE_EN_PASSANT) {
            score = 65510;
        } else if (m == newest) {
            score = 65498;
        } else if (m == older) {
            score = 65497;
        } else {
            score = 12 + (tables.history[Side][b.pieceKind[mover]][t] >> shift);
            if (m == counter) score += 1000;
        }
        *entry = withScore(*entry, score);
    }
}

template void orderMoves<WHITE>(OrderingTables &, const SearchBoard &, ScoredMove *, Move, Move, const NodeState &);
template void orderMoves<BLACK>(OrderingTables &, const SearchBoard &, ScoredMove *, Move, Move, const NodeState &);
