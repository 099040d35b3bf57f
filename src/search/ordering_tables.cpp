#include "search/ordering_tables.h"

#include <cstring>

#include "search/search_board.h"

int32_t HistoryTable[2][7][64];
int32_t historyMax[2];
int32_t historyShift[2];
uint16_t CounterMoveTable[2][7][64];
uint32_t KillerTable[2][KILLER_PLIES];

void clearOrderingTables() {
    std::memset(HistoryTable, 0, sizeof HistoryTable);
    std::memset(historyMax, 0, sizeof historyMax);
    std::memset(historyShift, 0, sizeof historyShift);
    std::memset(CounterMoveTable, 0, sizeof CounterMoveTable);
    std::memset(KillerTable, 0, sizeof KillerTable);
}

void halveHistory(int side) {
    for (auto &byKind : HistoryTable[side])
        for (int32_t &counter : byKind) counter >>= 1;
    historyMax[side] >>= 1;
}

namespace {

// Is square t attacked by a pawn of the side not to move?
template <int Side>
bool enemyPawnAttacks(int t) {
    const SearchBoard &b = searchBoard;
    if constexpr (Side == WHITE) {
        if (fileOf(t) != 0 && t + 7 < 64 && b.pieceKind[b.board[t + 7]] == BLACK_PAWN) return true;
        if (fileOf(t) != 7 && t + 9 < 64 && b.pieceKind[b.board[t + 9]] == BLACK_PAWN) return true;
    } else {
        if (fileOf(t) != 7 && t - 7 >= 0 && b.pieceKind[b.board[t - 7]] == WHITE_PAWN) return true;
        if (fileOf(t) != 0 && t - 9 >= 0 && b.pieceKind[b.board[t - 9]] == WHITE_PAWN) return true;
    }
    return false;
}

// Squares on the own side of the two last ranks: rank 7 and 8 for White, 2 and 1 for Black.
template <int Side>
bool nearPromotion(int t) {
    return Side == WHITE ? t >= 48 : t < 16;
}

inline ScoredMove withScore(ScoredMove entry, int score) {
    return static_cast<ScoredMove>((static_cast<uint32_t>(score) << 16) | (static_cast<uint32_t>(entry) & 0xFFFF));
}

}  // namespace

template <int Side>
void orderMoves(ScoredMove *list, Move firstMove, Move previousMove, const NodeState &node) {
    const SearchBoard &b = searchBoard;
    int counter = 0;
    if (previousMove != 0) {
        int q = moveTo(previousMove);
        int kind = b.pieceKind[b.board[q]];
        if (kind >= 0) counter = CounterMoveTable[Side][kind][q];
    }
    int shift = 0;
    for (int32_t m = historyMax[Side] >> 15; m != 0; m >>= 1) ++shift;
    historyShift[Side] = shift;
    const uint32_t killers = KillerTable[Side][node.searchPly < KILLER_PLIES ? node.searchPly : KILLER_PLIES - 1];
    const int newestKiller = killers & 0xFFFF, olderKiller = killers >> 16;
    const int first = firstMove & 0xFFFF;

    for (ScoredMove *entry = list; *entry != 0; ++entry) {
        const int m = *entry & 0xFFFF;
        const int s = moveFrom(m), t = moveTo(m);
        const int mover = b.board[s];
        int score;
        if (m == first) {
            score = 65535;
        } else if (moveKind(m) == MOVE_PROMOTE_QUEEN) {
            score = 65530;
        } else if (b.board[t] != EMPTY) {
            int gain = (b.pieceValue[b.board[t]] - b.pieceValue[mover]) / 400;
            if (gain >= 0 || nearPromotion<Side>(t) || !enemyPawnAttacks<Side>(t)) score = (65510 + gain) & 0xFFFF;
            else score = 12 + gain;
        } else if (b.pieceValue[mover] > 512 && !nearPromotion<Side>(t) && enemyPawnAttacks<Side>(t)) {
            score = 12 - b.pieceValue[mover] / 400;
        } else if (moveKind(m) == MOVE_EN_PASSANT) {
            score = 65510;
        } else if (m == newestKiller) {
            score = 65498;
        } else if (m == olderKiller) {
            score = 65497;
        } else {
            score = 12 + (HistoryTable[Side][b.pieceKind[mover]][t] >> shift);
            if (m == counter) score += 1000;
        }
        *entry = withScore(*entry, score);
    }
}

template void orderMoves<WHITE>(ScoredMove *, Move, Move, const NodeState &);
template void orderMoves<BLACK>(ScoredMove *, Move, Move, const NodeState &);
