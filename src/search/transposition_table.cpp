#include "search/transposition_table.h"

#include <cstring>

#include "board/move_generator.h"
#include "eval/pawn_hash_table.h"
#include "platform/large_block.h"
#include "platform/physical_memory.h"
#include "search/principal_variation.h"

TTSlot *transpositionTable = nullptr;
uint64_t ttMask = 0;
int64_t ttEntries = 0;
int32_t tableAge = 0;

namespace {

constexpr int64_t MIN_ENTRIES = 8;
// The index is taken from the 32-bit key word.
constexpr int64_t MAX_ENTRIES = int64_t{1} << 32;

int64_t entriesFor(int64_t bytes) {
    int64_t wanted = bytes / static_cast<int64_t>(sizeof(TTSlot));
    int64_t limit = MAX_ENTRIES;
    // Clearing touches every page, so more than the machine can hold would end in the process
    // being killed rather than in a refused allocation.
    uint64_t physical = physicalMemoryBytes();
    if (physical != 0) {
        int64_t half = static_cast<int64_t>(physical / 2 / sizeof(TTSlot));
        if (half < limit) limit = half;
    }
    if (wanted > limit) wanted = limit;
    int64_t count = MIN_ENTRIES;
    while (count * 2 <= wanted) count *= 2;
    return count;
}

}  // namespace

int64_t tableBytesFor(int64_t bytes) { return entriesFor(bytes) * static_cast<int64_t>(sizeof(TTSlot)); }

int64_t allocateTables(int64_t bytes) {
    const int64_t count = entriesFor(bytes);
    const int64_t pawnCount = count / 8;
    const size_t tableBytes = static_cast<size_t>(count) * sizeof(TTSlot);
    auto *table = static_cast<TTSlot *>(allocateLargeBlock(tableBytes));
    const size_t pawnBytes = static_cast<size_t>(pawnCount) * sizeof(PawnHashSlot);
    auto *pawns = static_cast<PawnHashSlot *>(allocateLargeBlock(pawnBytes));
    if (table == nullptr || pawns == nullptr) {
        freeLargeBlock(table, tableBytes);
        freeLargeBlock(pawns, pawnBytes);
        return -1;
    }
    freeLargeBlock(transpositionTable, static_cast<size_t>(ttEntries) * sizeof(TTSlot));
    transpositionTable = table;
    ttEntries = count;
    ttMask = static_cast<uint64_t>(count - 1);
    tableAge = 0;
    installPawnHashTable(pawns, static_cast<uint64_t>(pawnCount));
    return count * static_cast<int64_t>(sizeof(TTSlot));
}

void clearTranspositionTable() {
    if (transpositionTable != nullptr)
        std::memset(transpositionTable, 0, static_cast<size_t>(ttEntries) * sizeof(TTSlot));
    tableAge = 0;
}

void clearPawnHashTable() { zeroPawnHashTable(); }

void resetAge() { tableAge = 0; }

int tableFullness() {
    if (transpositionTable == nullptr || ttEntries <= 0) return 0;
    const int64_t sample = std::min<int64_t>(1000, ttEntries);
    int64_t written = 0;
    for (int64_t i = 0; i < sample; ++i) {
        const TTEntry e = loadEntry(transpositionTable[i]);
        if (ttType(e) != TT_EMPTY && ttAge(e) == tableAge) ++written;
    }
    return static_cast<int>(written * 1000 / sample);
}

void advanceAge() { tableAge = tableAge == 63 ? 1 : tableAge + 1; }

void seedPvMoves(int side, const Position &root, const Move *line) {
    if (transpositionTable == nullptr) return;
    Position copy = root;
    MoveList replies;
    for (int i = 0; i < PV_LENGTH && line[i] != NO_MOVE; ++i) {
        const Move move = line[i];
        computeKeys(copy);
        TTSlot &slot = ttSlotOf(copy.hashKey, side);
        TTEntry e = loadEntry(slot);
        e.info = static_cast<uint16_t>(TT_MOVE_ONLY | (tableAge & 63) << 9 | (e.info & TT_PV_MARK));
        e.check = static_cast<uint32_t>(copy.hashKey[1]);
        e.tag = keyTag(copy.hashKey);
        e.move = move;
        e.score = 0;
        storeEntry(slot, e);
        int status =
            side == WHITE ? makeAndGenerateBlack(replies, move, copy) : makeAndGenerateWhite(replies, move, copy);
        if (status & ILLEGAL_MOVE) return;
        side ^= 1;
    }
}
