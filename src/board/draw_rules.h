// Threefold repetition and the fifty-move rule: a hashed record of the positions reached since the
// last irreversible move, one with the game and a copy in each search context that the search
// reads and writes.
#pragma once

#include <cstdint>

#include "board/position.h"

struct RepetitionEntry {
    uint32_t check;     // check word of the position's hashKey
    uint16_t tag;       // upper 16 bits of the key word
    uint8_t count;      // how often the position was recorded
    uint8_t searchPly;  // 255 when cleared, 0 when written by the game; the search marks its line here
};
static_assert(sizeof(RepetitionEntry) == 8, "a repetition entry is 8 bytes");

inline constexpr int REPETITION_ENTRIES = 65536;
inline constexpr uint32_t REPETITION_MASK = 0xFFFF;
inline constexpr uint8_t REPETITION_CLEARED_PLY = 255;
inline constexpr int FIFTY_MOVE_PLIES = 100;
// Only the third occurrence claims the draw: a fourth claims nothing.
inline constexpr int THREEFOLD = 3;

// A table is REPETITION_ENTRIES entries (and, behind them, a note of which ones the game made).
using RepetitionTable = RepetitionEntry *;

// Owns one table, cleared: on a huge page of its own where the system grants one (the search reads
// an entry at every node), else on the heap.
class RepetitionRecord {
public:
    RepetitionRecord();
    ~RepetitionRecord();
    RepetitionRecord(const RepetitionRecord &) = delete;
    RepetitionRecord &operator=(const RepetitionRecord &) = delete;

    RepetitionTable table() const { return entries_; }

private:
    RepetitionEntry *entries_;
    bool largeBlock_;
};

// The side to move takes the place of the key word's lowest bit.
inline constexpr uint32_t repetitionIndex(uint32_t keyWord, int side) {
    return ((keyWord & ~1u) | static_cast<uint32_t>(side)) & REPETITION_MASK;
}
// The entry keeps the key word's high half beside the whole check word.
inline constexpr uint16_t repetitionTag(uint32_t keyWord) { return static_cast<uint16_t>(keyWord >> 16); }

void clearRepetitionTable(RepetitionTable table);

// Records the position reached by a move (side = the side to move now); an irreversible move empties
// the table first. Updates halfmoveClock and both keys of the position. With enPassantFile 0..7 the
// entry's key also carries that file, so a position with an en-passant capture available is not the
// same as its placement without one. Returns 100 when the clock has reached exactly 100 plies, else
// how often the position has now been recorded.
int recordPosition(RepetitionTable table, int side, int irreversible, Position &position, int enPassantFile = -1);

// The search starts from a copy of the game's record.
void copyRepetitionTable(RepetitionTable search, const RepetitionEntry *game);
