#include "board/draw_rules.h"

#include <cstddef>
#include <cstring>

#include "platform/large_block.h"

namespace {
constexpr size_t TABLE_BYTES = sizeof(RepetitionEntry) * REPETITION_ENTRIES;
}

RepetitionRecord::RepetitionRecord() {
    void *block = allocateLargeBlock(TABLE_BYTES);
    largeBlock_ = block != nullptr;
    entries_ = largeBlock_ ? static_cast<RepetitionEntry *>(block) : new RepetitionEntry[REPETITION_ENTRIES];
    clearRepetitionTable(entries_);
}

RepetitionRecord::~RepetitionRecord() {
    if (largeBlock_)
        freeLargeBlock(entries_, TABLE_BYTES);
    else
        delete[] entries_;
}

void clearRepetitionTable(RepetitionTable table) {
    for (int i = 0; i < REPETITION_ENTRIES; ++i) table[i] = {0, 0, 0, REPETITION_CLEARED_PLY};
}

int recordPosition(RepetitionTable table, int side, int irreversible, Position &position, int enPassantFile) {
    if (irreversible) {
        clearRepetitionTable(table);
        position.halfmoveClock = 0;
    } else {
        ++position.halfmoveClock;
    }
    computeKeys(position);
    uint32_t key = static_cast<uint32_t>(position.hashKey[0]);
    uint32_t check = static_cast<uint32_t>(position.hashKey[1]);
    if (enPassantFile >= 0) {
        key ^= KeyTableA[EN_PASSANT_KEY_BASE + enPassantFile];
        check ^= KeyTableB[EN_PASSANT_KEY_BASE + enPassantFile];
    }
    RepetitionEntry &entry = table[repetitionIndex(key, side)];
    const uint16_t tag = repetitionTag(key);
    if (entry.check == check && entry.tag == tag)
        ++entry.count;
    else
        entry = {check, tag, 1, 0};
    if (position.halfmoveClock == FIFTY_MOVE_PLIES) return FIFTY_MOVE_PLIES;
    return entry.count;
}

void copyRepetitionTable(RepetitionTable search, const RepetitionEntry *game) {
    std::memcpy(search, game, TABLE_BYTES);
}
