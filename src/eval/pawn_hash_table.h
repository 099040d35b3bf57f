// The cache of pawn-structure scores, keyed by the pawn key.
#pragma once

#include <cstdint>

#include "platform/shared_word.h"

// An entry as the evaluation reads and writes it.
struct PawnHashEntry {
    uint32_t check;  // check word of the pawn key
    int16_t score;
    uint16_t kingSquares;  // Black's king square x 256 + White's
    uint8_t pieceCounts;   // Black's piece count x 16 + White's
    uint8_t whitePasser;   // leading passer squares, 0 for none
    uint8_t blackPasser;
    uint8_t unused;
};

// An entry as the table holds it, shared by every searching thread without a lock: the check word
// is stored as the xor of itself and the two data words, so that a read mixing two writes misses.
struct PawnHashSlot {
    uint32_t words[3];
};
static_assert(sizeof(PawnHashSlot) == 12, "a pawn entry is 12 bytes");

inline PawnHashEntry loadPawnEntry(const PawnHashSlot &slot) {
    const uint32_t data = loadSharedWord(slot.words[1]), extra = loadSharedWord(slot.words[2]);
    return PawnHashEntry{loadSharedWord(slot.words[0]) ^ data ^ extra,
                         static_cast<int16_t>(data),
                         static_cast<uint16_t>(data >> 16),
                         static_cast<uint8_t>(extra),
                         static_cast<uint8_t>(extra >> 8),
                         static_cast<uint8_t>(extra >> 16),
                         static_cast<uint8_t>(extra >> 24)};
}

inline void storePawnEntry(PawnHashSlot &slot, const PawnHashEntry &e) {
    const uint32_t data = static_cast<uint16_t>(e.score) | static_cast<uint32_t>(e.kingSquares) << 16;
    const uint32_t extra = e.pieceCounts | static_cast<uint32_t>(e.whitePasser) << 8 |
                           static_cast<uint32_t>(e.blackPasser) << 16 | static_cast<uint32_t>(e.unused) << 24;
    storeSharedWord(slot.words[1], data);
    storeSharedWord(slot.words[2], extra);
    storeSharedWord(slot.words[0], e.check ^ data ^ extra);
}

// The table of pawn entries the searching threads share, a power of two of them. Whoever owns it
// sizes it; the evaluation reaches it through its state.
class PawnHashTable {
public:
    PawnHashTable() = default;
    PawnHashTable(PawnHashTable &&other) noexcept { swap(other); }
    PawnHashTable &operator=(PawnHashTable &&other) noexcept {
        swap(other);
        return *this;
    }
    ~PawnHashTable();

    // Sizes the table from a byte count to the most entries it holds, at least one, cleared;
    // false when memory ran out (the previous table then stays).
    bool resize(int64_t bytes);
    void clear();
    uint64_t entries() const { return table_ == nullptr ? 0 : mask_ + 1; }

    // The side to move picks the even or odd entry of a pair.
    PawnHashSlot &slotOf(const uint32_t pawnKey[2], int side) const {
        return table_[((pawnKey[0] & ~1u) | static_cast<uint32_t>(side)) & mask_];
    }

private:
    void swap(PawnHashTable &other) noexcept;

    PawnHashSlot *table_ = nullptr;
    uint64_t mask_ = 0;  // entry count - 1
};
