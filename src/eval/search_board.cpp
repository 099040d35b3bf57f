/*
 * Rebuilds a search board from a position: the piece arrays are copied first, because the square
 * sets and the identity key are then derived from them slot by slot.
 */
#include "eval/search_board.h"

void refreshSquareSets(SearchBoard &b) {
    b.sideSquares[0] = b.sideSquares[1] = 0;
    for (uint64_t &set : b.kindSquares) set = 0;
    b.identityKey = 0;
    for (int slot = 0; slot < 32; ++slot) {
        const int s = b.pieceSquare[slot];
        const int kind = b.pieceKind[slot];
        // A slot without a square or a valid kind adds nothing to sets or key.
        if (s < 0 || kind < KING || kind > BLACK_PAWN) continue;
        toggleSquareSets(b, sideOfSlot(slot), kind, s);
        b.identityKey ^= slotSquareKey(slot, s) ^ slotKindKey(slot, kind);
    }
}

void fillSearchBoard(SearchBoard &b, const Position &position) {
    static_cast<PieceArrays &>(b) = position;
    recordCastlingRooks(b.castling, position);
    refreshSquareSets(b);
}
