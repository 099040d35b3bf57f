/*
 * Computes Polyglot's position key by XORing table numbers for pieces, castling rights, en-passant
 * file and side to move, and translates Polyglot entries into this engine's moves. Squares run
 * from a1 = 0 to h8 = 63 in both, so they need no conversion. polyglotMoveToMove answers only with
 * moves from the game's legal list, which must therefore belong to the current position.
 */
#include "book/polyglot_key.h"

namespace {

// Polyglot's piece number: black pawn 0, white pawn 1, black knight 2, ... white king 11.
int polyglotPiece(int kind, bool white) {
    // Both pawn kinds share number 0. A white knight gives 2 + 1 = 3, so its table numbers start
    // at 64 * 3 = 192.
    static const int ByKind[7] = {10, 8, 6, 4, 2, 0, 0};  // K Q R B N P P, black numbers
    return ByKind[kind] + (white ? 1 : 0);
}

}  // namespace

uint64_t polyglotKey(const Game &g) {
    uint64_t key = 0;
    for (int square = 0; square < 64; ++square) {
        int slot = g.workPosition.board[square];
        if (slot == EMPTY) continue;
        int kind = g.workPosition.pieceKind[slot];
        // Any other kind would index outside ByKind.
        if (kind < KING || kind > BLACK_PAWN) continue;
        key ^= PolyglotRandom[64 * polyglotPiece(kind, isWhiteSlot(slot)) + square];
    }
    if (g.workPosition.castleKingside[WHITE] == CASTLING_POSSIBLE) key ^= PolyglotRandom[POLYGLOT_CASTLE_BASE + 0];
    if (g.workPosition.castleQueenside[WHITE] == CASTLING_POSSIBLE) key ^= PolyglotRandom[POLYGLOT_CASTLE_BASE + 1];
    if (g.workPosition.castleKingside[BLACK] == CASTLING_POSSIBLE) key ^= PolyglotRandom[POLYGLOT_CASTLE_BASE + 2];
    if (g.workPosition.castleQueenside[BLACK] == CASTLING_POSSIBLE) key ^= PolyglotRandom[POLYGLOT_CASTLE_BASE + 3];
    // Square 0 can mean "none" because a1 is never an en-passant target.
    if (g.epSquare != 0) key ^= PolyglotRandom[POLYGLOT_EN_PASSANT_BASE + fileOf(g.epSquare)];
    if (g.sideToMove == WHITE) key ^= PolyglotRandom[POLYGLOT_WHITE_TO_MOVE];
    return key;
}

PolyglotEntry decodePolyglotEntry(const unsigned char *bytes) {
    PolyglotEntry entry{};
    for (int i = 0; i < 8; ++i) entry.key = (entry.key << 8) | bytes[i];
    entry.move = static_cast<uint16_t>((bytes[8] << 8) | bytes[9]);
    entry.weight = static_cast<uint16_t>((bytes[10] << 8) | bytes[11]);
    return entry;
}

Move polyglotMoveToMove(const Game &g, unsigned polyglotMove) {
    // Six bits each for the squares, then three for the promotion: 796 is 12 * 64 + 28, which is
    // e2-e4.
    int to = polyglotMove & 63;
    int from = (polyglotMove >> 6) & 63;
    int promotion = (polyglotMove >> 12) & 7;
    // Castling: the king "takes" its rook on the corner; our code is the king's two-square move.
    int fromSlot = g.workPosition.board[from];
    // Without the king test, a rook or queen going from e1 to h1 would be turned into a move to
    // g1.
    if (fromSlot != EMPTY && g.workPosition.pieceKind[fromSlot] == KING) {
        if (from == 4 && to == 7)
            to = 6;
        else if (from == 4 && to == 0)
            to = 2;
        else if (from == 60 && to == 63)
            to = 62;
        else if (from == 60 && to == 56)
            to = 58;
    }
    static const int PromotionKind[5] = {0, MOVE_PROMOTE_KNIGHT, MOVE_PROMOTE_BISHOP, MOVE_PROMOTE_ROOK,
                                         MOVE_PROMOTE_QUEEN};
    // Three bits can hold 5 to 7, which would read past PromotionKind.
    if (promotion > 4) return NO_MOVE;
    for (const ScoredMove *entry = g.legalMoves; !isListEnd(*entry); ++entry) {
        if (isMarkedIllegal(*entry)) continue;
        Move move = entry->move;
        if (moveFrom(move) != from || moveTo(move) != to) continue;
        if (isPromotion(move) ? moveKind(move) == PromotionKind[promotion] : promotion == 0) return move;
    }
    return NO_MOVE;
}
