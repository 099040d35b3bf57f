// History, counter-move and killer tables of both sides, and the ordering of a node's moves.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "eval/search_board.h"

inline constexpr int KILLER_PLIES = 60;

// One search's move-ordering memory. Each side's node search reads and writes only its own
// tables: index [side to move].
struct OrderingTables {
    int32_t history[2][7][64];
    int32_t historyMax[2];
    int32_t historyShift[2];
    Move counterMove[2][7][64];
    // Two killers per ply: the newest in the low half, the one before in the high half.
    uint32_t killer[2][KILLER_PLIES];
};

void clearOrderingTables(OrderingTables &t);

// Beyond this a side's counters are halved, so that a long search never overflows one; the credit
// of a single move (at most 59 x 59) stays far below what is left up to 2^31.
inline constexpr int32_t HISTORY_LIMIT = int32_t{1} << 30;

// Halves every history counter of the side and its largest.
void halveHistory(OrderingTables &t, int side);

// Credit of a quiet move by the kind of the piece moved and its target square.
inline void creditHistory(OrderingTables &t, int side, int kind, int to, int plies) {
    int32_t &counter = t.history[side][kind][to];
    counter += plies * plies;
    if (counter > t.historyMax[side]) {
        t.historyMax[side] = counter;
        if (counter > HISTORY_LIMIT) halveHistory(t, side);
    }
}

// The reply that refuted the opponent's last move (by the kind of its piece and its target square).
inline void recordCounterMove(OrderingTables &t, int side, int opponentKind, int opponentTo, Move move) {
    t.counterMove[side][opponentKind][opponentTo] = move;
}

inline constexpr Move newestKiller(uint32_t pair) { return Move(static_cast<int>(pair & 0xFFFF)); }
inline constexpr Move olderKiller(uint32_t pair) { return Move(static_cast<int>(pair >> 16)); }

inline void pushKiller(OrderingTables &t, int side, int ply, Move move) {
    t.killer[side][ply] = (t.killer[side][ply] << 16) | static_cast<uint32_t>(move.code());
}

// Sets the ordering score of every entry of a full-width node's list, for the
// side to move Side, on the node's board. firstMove is the hash or principal-variation move, previousMove the
// opponent's move into the node (NO_MOVE for none).
template <int Side>
void orderMoves(OrderingTables &t, const SearchBoard &b, ScoredMove *list, Move firstMove, Move previousMove,
                const NodeState &node);
