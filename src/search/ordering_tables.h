// History, counter-move and killer tables of both sides, and the ordering of a node's moves.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "eval/node_state.h"

inline constexpr int KILLER_PLIES = 60;

// Each side's node search reads and writes only its own tables: index [side to move].
extern int32_t HistoryTable[2][7][64];
extern int32_t historyMax[2];
extern int32_t historyShift[2];
extern uint16_t CounterMoveTable[2][7][64];
// Two killers per ply: the newest in the low half, the one before in the high half.
extern uint32_t KillerTable[2][KILLER_PLIES];

void clearOrderingTables();

// Beyond this a side's counters are halved, so that a long search never overflows one; the credit
// of a single move (at most 59 x 59) stays far below what is left up to 2^31.
inline constexpr int32_t HISTORY_LIMIT = int32_t{1} << 30;

// Halves every history counter of the side and its largest.
void halveHistory(int side);

// Credit of a quiet move by the kind of the piece moved and its target square.
inline void creditHistory(int side, int kind, int to, int plies) {
    int32_t &counter = HistoryTable[side][kind][to];
    counter += plies * plies;
    if (counter > historyMax[side]) {
        historyMax[side] = counter;
        if (counter > HISTORY_LIMIT) halveHistory(side);
    }
}

// The reply that refuted the opponent's last move (by the kind of its piece and its target square).
inline void recordCounterMove(int side, int opponentKind, int opponentTo, Move move) {
    CounterMoveTable[side][opponentKind][opponentTo] = static_cast<uint16_t>(move & 0xFFFF);
}

inline void pushKiller(int side, int ply, Move move) {
    KillerTable[side][ply] = (KillerTable[side][ply] << 16) | static_cast<uint32_t>(move & 0xFFFF);
}

// Writes the ordering score of every entry of a full-width node's list into its high half, for the
// side to move Side. firstMove is the hash or principal-variation move, previousMove the
// opponent's move into the node (0 for none).
template <int Side>
void orderMoves(ScoredMove *list, Move firstMove, Move previousMove, const NodeState &node);
