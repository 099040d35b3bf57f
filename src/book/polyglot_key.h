// The 64-bit position key of Polyglot-format opening books, and their 16-byte entries.
#pragma once

#include <cstdint>

#include "board/game.h"

inline constexpr int POLYGLOT_RANDOM_COUNT = 781;
inline constexpr int POLYGLOT_CASTLE_BASE = 768;
inline constexpr int POLYGLOT_EN_PASSANT_BASE = 772;
inline constexpr int POLYGLOT_WHITE_TO_MOVE = 780;
inline constexpr int POLYGLOT_ENTRY_SIZE = 16;

extern const uint64_t PolyglotRandom[POLYGLOT_RANDOM_COUNT];

// One book entry, decoded from its big-endian bytes.
struct PolyglotEntry {
    uint64_t key;
    uint16_t move;
    uint16_t weight;
};

// Key of the game's current position. The game's en-passant target is only set when a pawn of the
// side to move stands beside the pawn that made the double step, which is exactly when the key
// includes the target's file.
uint64_t polyglotKey(const Game &g);

PolyglotEntry decodePolyglotEntry(const unsigned char *bytes);

// The game's legal move that a book move stands for (castling is written as the king taking its
// own rook), or 0 when none matches.
Move polyglotMoveToMove(const Game &g, unsigned polyglotMove);
