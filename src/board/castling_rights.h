// Castling for the rules and the search alike: which rook castles on a wing, where it goes, and how
// a move changes the castling states.
#pragma once

#include "board/position.h"

// The rook a side castles with on a wing: the h-file rook on the king side, the a-file rook on the
// queen side (in Chess960 the outer or named rook of that side of the king, which the set-up puts in
// that slot). A right is held only while that slot stands on its start square (set-up and play keep
// it so); where king and rook then go is in board/castling_rooks.h.
inline constexpr int castlingRookSlot(int side, bool kingside) {
    return slotOf(side, kingside ? H_ROOK_OFFSET : A_ROOK_OFFSET);
}

// A right still held ends; a lost or used one stays as it is.
inline void endRight(CastlingState &state) {
    if (state == CASTLING_POSSIBLE) state = CASTLING_LOST;
}

// The piece of Side in the slot is taken: a castling rook takes its wing's right with it.
template <int Side>
inline void castlingPieceTaken(NodeState &state, int slot) {
    if (slot == castlingRookSlot(Side, true))
        endRight(state.castleKingside[Side]);
    else if (slot == castlingRookSlot(Side, false))
        endRight(state.castleQueenside[Side]);
}

// The piece of Side in the slot leaves its square without castling: the king ends both rights, a
// castling rook its wing's.
template <int Side>
inline void castlingPieceMoved(NodeState &state, int slot) {
    if (slot == kingSlotOf(Side)) {
        endRight(state.castleKingside[Side]);
        endRight(state.castleQueenside[Side]);
    } else {
        castlingPieceTaken<Side>(state, slot);
    }
}

// Side castles on the wing: that wing is castled, the other's right is gone.
template <int Side>
inline void markCastled(NodeState &state, bool kingside) {
    state.castleKingside[Side] = kingside ? CASTLED : CASTLING_LOST;
    state.castleQueenside[Side] = kingside ? CASTLING_LOST : CASTLED;
}
