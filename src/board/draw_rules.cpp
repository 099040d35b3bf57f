/*
 * Counts how often each position has occurred since the last irreversible move, in a hash table
 * with one entry per index. recordPosition refreshes the position's keys, finds the entry and
 * restarts its count when another position held it. The indices it writes are noted behind the
 * entries, so clearRepetitionTable can reset just those. That note is part of the table, so
 * allocation and copying both work in TABLE_BYTES.
 */
#include "board/draw_rules.h"

#include <cstddef>
#include <cstring>

#include "platform/large_block.h"

namespace {

// Behind the entries, the indices of those the game made since the table was last cleared: a
// game replayed from its start (every UCI "position") clears it at each irreversible move, and
// resetting those few entries costs far less than the whole table.
struct WrittenEntries {
    static constexpr uint32_t CAPACITY = 1024;
    static constexpr uint32_t OVERFLOWED = CAPACITY + 1;  // or unknown: the whole table is cleared
    uint32_t count;
    uint16_t index[CAPACITY];
};

constexpr size_t ENTRY_BYTES = sizeof(RepetitionEntry) * REPETITION_ENTRIES;
constexpr size_t TABLE_BYTES = ENTRY_BYTES + sizeof(WrittenEntries);

WrittenEntries &writtenEntries(RepetitionTable table) {
    return *reinterpret_cast<WrittenEntries *>(reinterpret_cast<unsigned char *>(table) + ENTRY_BYTES);
}

void noteWritten(RepetitionTable table, uint32_t index) {
    WrittenEntries &written = writtenEntries(table);
    // The 1024th index still fits; the next write marks the list overflowed, and it stays so until
    // a clear.
    if (written.count < WrittenEntries::CAPACITY)
        written.index[written.count++] = static_cast<uint16_t>(index);
    else
        written.count = WrittenEntries::OVERFLOWED;
}

}  // namespace

RepetitionRecord::RepetitionRecord() {
    void *block = allocateLargeBlock(TABLE_BYTES);
    largeBlock_ = block != nullptr;
    // Rounds up to whole entries: 526340 bytes / 8 gives 65792, and one more holds the 4 bytes
    // left over.
    entries_ = largeBlock_ ? static_cast<RepetitionEntry *>(block)
                           : new RepetitionEntry[TABLE_BYTES / sizeof(RepetitionEntry) + 1];
    // Must precede the clear, which would otherwise trust an unset count and skip entries.
    writtenEntries(entries_).count = WrittenEntries::OVERFLOWED;
    clearRepetitionTable(entries_);
}

RepetitionRecord::~RepetitionRecord() {
    if (largeBlock_)
        freeLargeBlock(entries_, TABLE_BYTES);
    else
        delete[] entries_;
}

void clearRepetitionTable(RepetitionTable table) {
    WrittenEntries &written = writtenEntries(table);
    if (written.count <= WrittenEntries::CAPACITY) {
        for (uint32_t i = 0; i < written.count; ++i) table[written.index[i]] = {0, 0, 0, REPETITION_CLEARED_PLY};
    } else {
        for (int i = 0; i < REPETITION_ENTRIES; ++i) table[i] = {0, 0, 0, REPETITION_CLEARED_PLY};
    }
    written.count = 0;
}

int recordPosition(RepetitionTable table, int side, int irreversible, Position &position, int enPassantFile) {
    if (irreversible) {
        clearRepetitionTable(table);
        position.halfmoveClock = 0;
    } else {
        ++position.halfmoveClock;
    }
    computeKeys(position);
    uint32_t key = position.hashKey[0];
    uint32_t check = position.hashKey[1];
    if (enPassantFile >= 0) {
        // Only the local words take the file; the position's own hashKey stays without it.
        key ^= KeyTableA[EN_PASSANT_KEY_BASE + enPassantFile];
        check ^= KeyTableB[EN_PASSANT_KEY_BASE + enPassantFile];
    }
    const uint32_t index = repetitionIndex(key, side);
    RepetitionEntry &entry = table[index];
    const uint16_t tag = repetitionTag(key);
    if (entry.check == check && entry.tag == tag) {
        ++entry.count;
    } else {
        entry = {check, tag, 1, 0};
        noteWritten(table, index);
    }
    // Tested before the count, so at exactly 100 plies a repetition goes unreported.
    if (position.halfmoveClock == FIFTY_MOVE_PLIES) return FIFTY_MOVE_PLIES;
    return entry.count;
}

void copyRepetitionTable(RepetitionTable search, const RepetitionEntry *game) {
    std::memcpy(search, game, TABLE_BYTES);
}
