// The split of one byte budget between the two tables, and a resize that cannot get its memory.
#include "frontend/engine_tables.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool HEAP_BLOCKS = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool HEAP_BLOCKS = true;
#else
constexpr bool HEAP_BLOCKS = false;
#endif
#else
constexpr bool HEAP_BLOCKS = false;
#endif

// The process's address space in bytes, as the limit on it counts.
int64_t addressSpaceBytes() {
    std::FILE *f = std::fopen("/proc/self/statm", "r");
    long pages = -1;
    if (f == nullptr) return -1;
    if (std::fscanf(f, "%ld", &pages) != 1) pages = -1;
    std::fclose(f);
    return pages < 0 ? -1 : int64_t{pages} * sysconf(_SC_PAGESIZE);
}

// The address-space limit raised back when the test ends, however it ends.
struct AddressSpaceLimit {
    rlimit saved{};
    bool set = false;
    bool lower(int64_t bytes) {
        if (getrlimit(RLIMIT_AS, &saved) != 0) return false;
        rlimit lowered = saved;
        lowered.rlim_cur = static_cast<rlim_t>(bytes);
        set = setrlimit(RLIMIT_AS, &lowered) == 0;
        return set;
    }
    ~AddressSpaceLimit() {
        if (set) setrlimit(RLIMIT_AS, &saved);
    }
};

TEST(EngineTables, ThePawnTableGetsAnEighthOfTheTransposition) {
    const struct {
        int64_t bytes, entries;
    } cases[] = {{0, 8}, {96, 8}, {12 * 1024, 1024}, {int64_t{100} << 20, 8388608}};
    for (const auto &c : cases) {
        EngineTables tables;
        ASSERT_EQ(resizeTables(tables, c.bytes), c.entries * 12) << c.bytes;
        EXPECT_EQ(tables.transposition.entries(), c.entries);
        EXPECT_EQ(tables.pawns.entries(), static_cast<uint64_t>(c.entries / 8)) << c.bytes;
    }
}

// A 96 MiB request (a 12 MiB pawn table beside it) under an address-space limit that leaves room
// for neither, or for the transposition table alone: either way both tables stay as they were,
// entries and age too.
TEST(EngineTables, AResizeWithoutItsMemoryKeepsBothTables) {
    if (HEAP_BLOCKS) GTEST_SKIP() << "the sanitizer's heap does not keep to the address-space limit";
    const int64_t request = int64_t{96} << 20;
    const struct {
        int64_t headroom;
        const char *what;
    } cases[] = {{int64_t{40} << 20, "no room for the transposition table"},
                 {int64_t{102} << 20, "room for the transposition table, none for the pawn table"}};
    for (const auto &c : cases) {
        EngineTables tables;
        ASSERT_GT(resizeTables(tables, 12 * 1024), 0);
        TranspositionTable &table = tables.transposition;
        table.newSearch();
        NodeState node{};
        node.hashKey[0] = 0x1234;
        node.hashKey[1] = 0x5678;
        table.store<WHITE>(TT_EXACT, 42, NO_MOVE, 3 * 256, true, node);
        {
            AddressSpaceLimit limit;
            const int64_t used = addressSpaceBytes();
            ASSERT_GT(used, 0);
            ASSERT_TRUE(limit.lower(used + c.headroom));
            EXPECT_EQ(resizeTables(tables, request), -1) << c.what;
        }
        EXPECT_EQ(table.entries(), 1024) << c.what;
        EXPECT_EQ(tables.pawns.entries(), 128u) << c.what;
        EXPECT_EQ(table.age(), 1) << c.what;
        EXPECT_EQ(table.entryOf(node.hashKey, WHITE).score, 42) << c.what;
        // With the limit lifted the same request is granted.
        EXPECT_EQ(resizeTables(tables, request), request) << c.what;
        EXPECT_EQ(tables.pawns.entries(), 1048576u);
    }
}

}  // namespace
