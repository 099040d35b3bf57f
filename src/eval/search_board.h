// The board on which a search plays its moves in place; each search has its own.
#pragma once

#include <cstdint>

#include "board/castling_rooks.h"
#include "board/position.h"

// The piece arrays of a position, filled from the root before every root move; between fills only
// the search's play and take-back operations change them. Beside the arrays the same pieces as
// square sets, kept in step by the same operations, for the attack tests and the evaluation's mask
// work.
struct SearchBoard : PieceArrays {
    uint64_t sideSquares[2];  // [colour]: every piece of the side
    uint64_t kindSquares[7];  // [kind]: both sides' pieces of the kind (the pawn kinds are one colour each)
    // Every slot's square and kind folded into one word: equal words, equal piece arrays (but for
    // a collision of 64-bit keys). The evaluation cache is keyed by it.
    uint64_t identityKey;
    // What a pawn is worth under the search's weights: a promotion taken back is a pawn again.
    int32_t pawnValue = PAWN_VALUE;
    // Where the castling rooks of the root's rights stand: a castling taken back returns its rook there.
    CastlingRooks castling;
};

namespace board_identity {

constexpr uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

struct Keys {
    uint64_t square[32][64];
    uint64_t kind[32][8];
};

constexpr Keys makeKeys() {
    Keys k{};
    for (int slot = 0; slot < 32; ++slot) {
        for (int s = 0; s < 64; ++s) k.square[slot][s] = mix(static_cast<uint64_t>(slot * 64 + s));
        for (int kind = 0; kind < 8; ++kind) k.kind[slot][kind] = mix(static_cast<uint64_t>(4096 + slot * 8 + kind));
    }
    return k;
}

inline constexpr Keys keys = makeKeys();

}  // namespace board_identity

// The identity key's part for a slot standing on a square, and for the slot's kind.
inline uint64_t slotSquareKey(int slot, int square) { return board_identity::keys.square[slot][square]; }
inline uint64_t slotKindKey(int slot, int kind) { return board_identity::keys.kind[slot][kind & 7]; }

// Copies the position's piece arrays onto the board and builds its square sets and identity key.
void fillSearchBoard(SearchBoard &b, const Position &position);
// Rebuilds the square sets and the identity key from the piece arrays (after a test or a tool set the
// arrays by hand).
void refreshSquareSets(SearchBoard &b);

// A piece of the side and kind leaves one square for another, or appears or vanishes on one.
inline void moveSquareSets(SearchBoard &b, int side, int kind, int from, int to) {
    const uint64_t both = (uint64_t{1} << from) | (uint64_t{1} << to);
    b.sideSquares[side] ^= both;
    b.kindSquares[kind] ^= both;
}
inline void toggleSquareSets(SearchBoard &b, int side, int kind, int square) {
    b.sideSquares[side] ^= uint64_t{1} << square;
    b.kindSquares[kind] ^= uint64_t{1} << square;
}
