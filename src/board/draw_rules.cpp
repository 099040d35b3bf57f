#include "board/draw_rules.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "platform/large_block.h"

RepetitionTable gameRepetitions = nullptr;
RepetitionTable searchRepetitions = nullptr;

namespace {
constexpr size_t TABLE_BYTES = sizeof(RepetitionEntry) * REPETITION_ENTRIES;
}

// Each table on a huge page of its own where the system grants one: the search reads an entry at
// every node.
void createRepetitionTables() {
    for (RepetitionTable *table : {&gameRepetitions, &searchRepetitions}) {
        if (*table != nullptr) continue;
        *table = static_cast<RepetitionEntry *>(allocateLargeBlock(TABLE_BYTES));
        if (*table != nullptr) clearRepetitionTable(*table);
    }
}

void releaseRepetitionTables() {
    freeLargeBlock(gameRepetitions, TABLE_BYTES);
    freeLargeBlock(searchRepetitions, TABLE_BYTES);
    gameRepetitions = searchRepetitions = nullptr;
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
    const uint16_t tag = static_cast<uint16_t>(key >> 16);
    if (entry.check == check && entry.tag == tag)
        ++entry.count;
    else
        entry = {check, tag, 1, 0};
    if (position.halfmoveClock == FIFTY_MOVE_PLIES) return FIFTY_MOVE_PLIES;
    return entry.count;
}

void copyRepetitionTable() {
    std::memcpy(searchRepetitions, gameRepetitions, sizeof(RepetitionEntry) * REPETITION_ENTRIES);
}
