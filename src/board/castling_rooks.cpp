/*
 * Reads each castling rook's start square from its piece slot while the right is held, since a
 * slot without one may have moved or been captured.
 */
#include "board/castling_rooks.h"

void recordCastlingRooks(CastlingRooks &rooks, const Position &position) {
    for (int side : {WHITE, BLACK}) {
        const CastlingState states[2] = {position.castleKingside[side], position.castleQueenside[side]};
        for (int wing : {KINGSIDE_WING, QUEENSIDE_WING}) {
            const int corner = homeRankBase(side) + (wing == KINGSIDE_WING ? 7 : 0);
            const int square = position.pieceSquare[wingRookSlot(side, wing)];
            rooks.square[side][wing] = static_cast<int8_t>(states[wing] == CASTLING_POSSIBLE ? square : corner);
        }
    }
}
