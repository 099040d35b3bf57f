/*
 * Manages the table's memory and age, estimates its fill and writes principal-variation hints into
 * it. resize sets pointer, count and mask together, and the count is a power of two, so masking a
 * key gives an index inside the block. Before the first successful resize the pointer is null,
 * which clear, hashfull and seedPvMoves check for. resize frees the old block, so no thread may
 * still be using it.
 */
#include "search/transposition_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "board/move_generator.h"
#include "platform/large_block.h"
#include "platform/physical_memory.h"
#include "search/principal_variation.h"

namespace {

constexpr int64_t MIN_ENTRIES = 8;
// The index is taken from the 32-bit key word.
constexpr int64_t MAX_ENTRIES = int64_t{1} << 32;

// Rounds down to a power of two: 1000000 bytes hold 83333 slots of 12 bytes, which gives 65536
// entries or 786432 bytes.
int64_t entriesFor(int64_t bytes) {
    int64_t wanted = bytes / static_cast<int64_t>(sizeof(TTSlot));
    int64_t limit = MAX_ENTRIES;
    // Clearing touches every page, so more than the machine can hold would end in the process
    // being killed rather than in a refused allocation.
    uint64_t physical = physicalMemoryBytes();
    // A reading of 0 leaves only the index limit in force; otherwise the table may take at most
    // half of physical memory.
    if (physical != 0) {
        int64_t half = static_cast<int64_t>(physical / 2 / sizeof(TTSlot));
        if (half < limit) limit = half;
    }
    if (wanted > limit) wanted = limit;
    // Starting at the minimum means that tiny, zero or negative requests still get 8 entries.
    int64_t count = MIN_ENTRIES;
    while (count * 2 <= wanted) count *= 2;
    return count;
}

}  // namespace

int64_t TranspositionTable::bytesFor(int64_t bytes) { return entriesFor(bytes) * static_cast<int64_t>(sizeof(TTSlot)); }

TranspositionTable::~TranspositionTable() { freeLargeBlock(table_, static_cast<size_t>(entries_) * sizeof(TTSlot)); }

// Both move operations rely on this exchange: the moved-from object takes over the old block and
// its destructor frees it.
void TranspositionTable::swap(TranspositionTable &other) noexcept {
    std::swap(table_, other.table_);
    std::swap(mask_, other.mask_);
    std::swap(entries_, other.entries_);
    std::swap(age_, other.age_);
}

int64_t TranspositionTable::resize(int64_t bytes) {
    const int64_t count = entriesFor(bytes);
    const size_t tableBytes = static_cast<size_t>(count) * sizeof(TTSlot);
    auto *table = static_cast<TTSlot *>(allocateLargeBlock(tableBytes));
    // The old block is released only after this check, so a failure leaves the table intact, but
    // both blocks exist for a moment.
    if (table == nullptr) return -1;
    freeLargeBlock(table_, static_cast<size_t>(entries_) * sizeof(TTSlot));
    table_ = table;
    entries_ = count;
    mask_ = static_cast<uint64_t>(count - 1);
    age_ = 0;
    return count * static_cast<int64_t>(sizeof(TTSlot));
}

void TranspositionTable::clear() {
    if (table_ != nullptr) std::memset(table_, 0, static_cast<size_t>(entries_) * sizeof(TTSlot));
    age_ = 0;
}

int TranspositionTable::hashfull() const {
    if (table_ == nullptr || entries_ <= 0) return 0;
    const int64_t sample = std::min<int64_t>(1000, entries_);
    int64_t written = 0;
    for (int64_t i = 0; i < sample; ++i) {
        const TTEntry e = loadEntry(table_[i]);
        // Entries left from earlier ages count as free, although they still occupy their slots.
        if (ttType(e) != TT_EMPTY && ttAge(e) == age_) ++written;
    }
    // In a table of 8 entries, 2 written ones give 2 * 1000 / 8 = 250.
    return static_cast<int>(written * 1000 / sample);
}

void TranspositionTable::seedPvMoves(int side, const Position &root, const Move *line) {
    if (table_ == nullptr) return;
    Position copy = root;
    MoveList replies;
    for (int i = 0; i < PV_LENGTH && line[i] != NO_MOVE; ++i) {
        const Move move = line[i];
        computeKeys(copy);
        TTSlot &slot = slotOf(copy.hashKey, side);
        TTEntry e = loadEntry(slot);
        // The depth bits stay 0 and probe never answers from this type, so the hint only supplies
        // a move and yields to a later result of any depth from zero up.
        e.info = static_cast<uint16_t>(TT_MOVE_ONLY | (age_ & 63) << 9 | (e.info & TT_PV_MARK));
        e.check = static_cast<uint32_t>(copy.hashKey[1]);
        e.tag = keyTag(copy.hashKey);
        e.move = move;
        e.score = 0;
        storeEntry(slot, e);
        // The call is needed to play the move on the copy and to report its legality; the
        // generated replies go unused.
        int status =
            side == WHITE ? makeAndGenerateBlack(replies, move, copy) : makeAndGenerateWhite(replies, move, copy);
        if (status & ILLEGAL_MOVE) return;
        side ^= 1;
    }
}
