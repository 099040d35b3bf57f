// Sizes, bounds, mate clamps, ageing and replacement of the transposition table.
#include "search/transposition_table.h"

#include <atomic>
#include <thread>
#include <vector>

#include "platform/physical_memory.h"
#include "search/principal_variation.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

// Pins the transposition table's observable rules by storing entries under hand-made keys and then
// probing them or reading the raw slot. The fixture supplies one node, whose key picks the slot
// and whose ply shifts mate scores, and an empty board against which a probe checks the stored
// move. Tests change the key, ply, board or table age between a store and a read to isolate one
// rule at a time. The last test drops the single-threaded setting and lets several threads crowd a
// tiny table.
class TranspositionTableTest : public SearchTest {
protected:
    NodeState node{};
    TranspositionTable &table = tables.transposition;
    void SetUp() override {
        SearchTest::SetUp();
        node.hashKey[0] = 0x12345670;
        node.hashKey[1] = 0x0BADBEEF;
        node.searchPly = 7;
        // An empty board: no table move is refused for lack of a piece on its from square.
        for (int &s : eval.board.board) s = EMPTY;
    }
};

TEST_F(TranspositionTableTest, SizesFromTheRequest) {
    struct Case {
        int64_t bytes, entries;
    };
    // The request is divided by 12 bytes an entry and rounded down to a power of two, with 8 as
    // the floor. 100 MiB holds 8738133 entries, which gives 8388608; 203 bytes hold 16; 95 bytes
    // hold 7, which is raised to 8.
    const Case cases[] = {
        {120 * 1048576LL, 8388608},  // 120 MiB: 96 MiB of entries
        {100 * 1048576LL, 8388608},
        {12, 8},  // the start-up default: the minimum of 8 entries
        {95, 8},
        {96, 8},
        {12 * 16 + 11, 16},
        {int64_t{3} << 31, 536870912},  // 6 GiB requests are taken in 64 bits
    };
    const uint64_t physical = physicalMemoryBytes();
    for (const Case &c : cases) {
        // Skips a size whose entries would take more than half of the physical memory, as such a
        // request may be capped. A reported size of 0 skips nothing.
        if (physical != 0 && static_cast<uint64_t>(c.entries) * 12 > physical / 2) continue;
        ASSERT_EQ(resizeTables(tables, c.bytes), c.entries * 12) << c.bytes;
        EXPECT_EQ(table.entries(), c.entries);
        EXPECT_EQ(table.bytes(), c.entries * 12);
        EXPECT_EQ(tables.pawns.entries(), static_cast<uint64_t>(c.entries / 8));
        EXPECT_EQ(table.age(), 0);
    }
}

TEST_F(TranspositionTableTest, RequestsBeyondTheMachineAreCappedAndRefusalsKeepTheTables) {
    const uint64_t physical = physicalMemoryBytes();
    ASSERT_GT(resizeTables(tables, 1 << 20), 0);
    const int64_t granted = resizeTables(tables, int64_t{1} << 50);
    ASSERT_GT(granted, 0);
    // Where the memory size reads as 0, the bound is 2^32 entries of 12 bytes, 48 GiB.
    EXPECT_LE(static_cast<uint64_t>(granted), physical != 0 ? physical / 2 : uint64_t{12} << 32);
    EXPECT_LE(table.entries(), int64_t{1} << 32) << "the 32-bit key word cannot index more";
}

TEST_F(TranspositionTableTest, TheTwoSidesShareAPair) {
    TTSlot &white = table.slotOf(node.hashKey, WHITE);
    TTSlot &black = table.slotOf(node.hashKey, BLACK);
    EXPECT_EQ(&black - &white, 1);
    const uint32_t firstKey[2] = {0, 0};
    // An even distance between the White slots of two keys means that pairs do not overlap: one
    // position's Black slot is not another's White slot.
    EXPECT_EQ((&white - &table.slotOf(firstKey, WHITE)) % 2, 0);
}

TEST_F(TranspositionTableTest, BoundsAnswerOnlyWithEnoughDepthAndTheRightWindow) {
    // Depths are passed in 256ths of a ply, so 5 * 256 reads back as 5. The bool is the mark that
    // decides whether an open window may use the bound.
    table.store<WHITE>(TT_LOWER, 100, NO_MOVE, 5 * 256, false, node);
    // The last two arguments are alpha and beta. A lower bound of 100 is at or above beta 80, so
    // it settles this window, while beta 101 further down is out of its reach.
    ProbeResult r = table.probe<WHITE>(ordering, eval.board, node, 5 * 256, 79, 80);
    EXPECT_TRUE(r.answered);
    EXPECT_EQ(r.score, 100);
    EXPECT_FALSE(table.probe<WHITE>(ordering, eval.board, node, 6 * 256, 79, 80).answered) << "not deep enough";
    EXPECT_FALSE(table.probe<WHITE>(ordering, eval.board, node, 5 * 256, 0, 80).answered) << "open window, no mark";
    EXPECT_FALSE(table.probe<BLACK>(ordering, eval.board, node, 5 * 256, 79, 80).answered) << "the other side's entry";
    EXPECT_FALSE(table.probe<WHITE>(ordering, eval.board, node, 5 * 256, 100, 101).answered)
        << "a lower bound below beta";

    table.store<WHITE>(TT_LOWER, 100, NO_MOVE, 5 * 256, true, node);
    EXPECT_TRUE(table.probe<WHITE>(ordering, eval.board, node, 5 * 256, 0, 80).answered)
        << "the mark lets an open window use it";

    table.clear();
    table.store<WHITE>(TT_UPPER, -50, NO_MOVE, 4 * 256, true, node);
    // An upper bound answers when it is at or below alpha, here -50 against -50. With alpha at -60
    // it no longer does.
    r = table.probe<WHITE>(ordering, eval.board, node, 4 * 256, -50, -49);
    EXPECT_TRUE(r.answered);
    EXPECT_EQ(r.score, -50);
    r = table.probe<WHITE>(ordering, eval.board, node, 4 * 256, -60, -59);
    EXPECT_FALSE(r.answered);
    EXPECT_TRUE(r.nullAllowed) << "an upper bound at or above beta still allows the null move";
    // The true score is at most -50, so a null move has no prospect of reaching beta 0. In the
    // window before, beta was -59 and the bound left that open.
    r = table.probe<WHITE>(ordering, eval.board, node, 4 * 256, -100, 0);
    EXPECT_FALSE(r.answered);
    EXPECT_FALSE(r.nullAllowed) << "an upper bound inside the window forbids the null move";
}

TEST_F(TranspositionTableTest, MateScoresAreRelativeToTheNodeAndClampedWhenReadBack) {
    // A mate in 5 plies from a node at ply 7, found by a normal search: read back at any node only
    // as a bound of 32200.
    table.store<WHITE>(TT_EXACT, 32700 - 12, NO_MOVE, 8 * 256, true, node);
    // The key stays the same and just the ply changes, as when a position is reached by a shorter
    // path. Unclamped, the mate 5 plies on would read 32700 - 8 here.
    node.searchPly = 3;
    ProbeResult r = table.probe<WHITE>(ordering, eval.board, node, 8 * 256, 0, 100);
    EXPECT_TRUE(r.answered) << "a lower bound of 32200 is at or above beta";
    EXPECT_EQ(r.score, 32200);
    // With beta at 32300 the clamped 32200 falls short, so even a stored mate does not cut off.
    EXPECT_FALSE(table.probe<WHITE>(ordering, eval.board, node, 8 * 256, 0, 32300).answered);

    table.clear();
    node.searchPly = 7;
    table.store<WHITE>(TT_EXACT, -(32700 - 12), NO_MOVE, 8 * 256, true, node);
    r = table.probe<WHITE>(ordering, eval.board, node, 8 * 256, -100, 0);
    EXPECT_EQ(r.score, -32200);

    // A tablebase entry keeps its exact distance and answers even a deeper probe.
    table.clear();
    // Stored at ply 7, 32700 - 12 is a mate 5 plies from the node. Read at ply 5 it becomes 32700
    // - (5 + 5), with no clamp, and the entry's depth of 2 does not matter to a probe of 20.
    table.store<WHITE>(TT_TABLEBASE, 32700 - 12, NO_MOVE, 2 * 256, true, node);
    node.searchPly = 5;
    r = table.probe<WHITE>(ordering, eval.board, node, 20 * 256, -32767, 32767);
    EXPECT_TRUE(r.answered);
    EXPECT_EQ(r.score, 32700 - 10);

    // Being mated in the node itself is stored as -32700 and read back at the reading node's ply.
    table.clear();
    node.searchPly = 7;
    table.store<WHITE>(TT_EXACT, 7 - 32700, NO_MOVE, 3 * 256, true, node);
    // The raw entry shows the node-relative form: at ply 7 the score 7 - 32700 loses its 7. The
    // read at ply 9 adds 9 back, giving -32691.
    EXPECT_EQ(table.entryOf(node.hashKey, WHITE).score, -32700);
    node.searchPly = 9;
    r = table.probe<WHITE>(ordering, eval.board, node, 3 * 256, -32767, 32767);
    EXPECT_TRUE(r.answered);
    EXPECT_EQ(r.score, 9 - 32700);
}

TEST_F(TranspositionTableTest, AgeingAndReplacement) {
    for (int i = 0; i < 63; ++i) table.newSearch();
    EXPECT_EQ(table.age(), 63);
    table.newSearch();
    EXPECT_EQ(table.age(), 1) << "63 is followed by 1, not 0";

    const Move deep = makeMove(sq("e2"), sq("e4")), shallow = makeMove(sq("d2"), sq("d4"));
    table.store<WHITE>(TT_EXACT, 10, deep, 6 * 256, true, node);
    table.store<WHITE>(TT_EXACT, 20, shallow, 3 * 256, true, node);
    const TTSlot &slot = table.slotOf(node.hashKey, WHITE);
    EXPECT_EQ(loadEntry(slot).score, 10) << "a deeper entry of the running search stays";
    EXPECT_EQ(loadEntry(slot).move, deep);
    // A deeper bound gives way to a new result of the same position, not of another.
    NodeState collider = node;
    // Changing one bit of the second key word makes another position that still falls into the
    // same slot, which is what the replacement checks need.
    collider.hashKey[1] ^= 1;
    table.store<BLACK>(TT_LOWER, 30, deep, 6 * 256, false, collider);
    table.store<BLACK>(TT_UPPER, 25, shallow, 3 * 256, false, node);
    // entryOf returns what the slot holds without testing the key, so the collider's entry is
    // visible through this node's key.
    EXPECT_EQ(table.entryOf(node.hashKey, BLACK).score, 30) << "another position's deeper bound stays";
    // The depths are equal, so this store displaces the collider's entry. The slot now holds a
    // 6-ply bound of the node itself, which the 3-ply result may replace.
    table.store<BLACK>(TT_LOWER, 30, deep, 6 * 256, false, node);
    table.store<BLACK>(TT_UPPER, 25, shallow, 3 * 256, false, node);
    EXPECT_EQ(table.entryOf(node.hashKey, BLACK).score, 25);
    EXPECT_EQ(ttType(table.entryOf(node.hashKey, BLACK)), TT_UPPER);
    EXPECT_EQ(ttDepth(table.entryOf(node.hashKey, BLACK)), 3);
    table.newSearch();
    // The same 3-ply store was refused above against the 6-ply entry; the new age alone makes it
    // succeed.
    table.store<WHITE>(TT_EXACT, 20, shallow, 3 * 256, true, node);
    EXPECT_EQ(loadEntry(slot).score, 20) << "an entry of an earlier search is replaced by any store";

    // A store without a move keeps the move of the same position, not of another.
    table.store<WHITE>(TT_UPPER, 5, NO_MOVE, 4 * 256, false, node);
    EXPECT_EQ(loadEntry(slot).move, shallow);
    NodeState other = node;
    other.hashKey[1] ^= 1;
    // Depth 5 beats the 4 stored before, so the entry is replaced. Its key differs, so the old
    // move must not be carried over: it belongs to another position.
    table.store<WHITE>(TT_UPPER, 5, NO_MOVE, 5 * 256, false, other);
    EXPECT_EQ(loadEntry(slot).move, NO_MOVE);
    EXPECT_EQ(ttDepth(loadEntry(slot)), 5);
    EXPECT_EQ(ttType(loadEntry(slot)), TT_UPPER);
}

TEST_F(TranspositionTableTest, AMoveWhoseFromSquareIsNotOwnIsAMiss) {
    const Move move = makeMove(sq("e2"), sq("e4"));
    table.store<WHITE>(TT_EXACT, 10, move, 3 * 256, true, node);
    eval.board.board[sq("e2")] = 24;  // a black piece on the from square
    EXPECT_FALSE(table.probe<WHITE>(ordering, eval.board, node, 3 * 256, 0, 1).answered);
    // The refused move must not leak out either, since it could not be played from this board.
    EXPECT_EQ(table.probe<WHITE>(ordering, eval.board, node, 3 * 256, 0, 1).hashMove, NO_MOVE);
    eval.board.board[sq("e2")] = 12;
    const ProbeResult r = table.probe<WHITE>(ordering, eval.board, node, 3 * 256, 0, 1);
    EXPECT_TRUE(r.answered);
    EXPECT_EQ(r.hashMove, NO_MOVE) << "an answered probe needs no move";
    // One ply deeper than the entry, the probe is not answered and hands back the stored move
    // instead.
    EXPECT_EQ(table.probe<WHITE>(ordering, eval.board, node, 4 * 256, 0, 1).hashMove, move);
}

TEST_F(TranspositionTableTest, ThePrincipalVariationIsSeededAlongItsLine) {
    newGame(g);
    refreshLegalMoves(g);
    {
        // The guard's block ends before the seeding, so the lock is held just while the line is
        // written.
        LockGuard guard(pv.lock);
        pv.principal[0] = makeMove(sq("e2"), sq("e4"));
        pv.principal[1] = makeMove(sq("e7"), sq("e5"));
        pv.principal[2] = makeMove(sq("g1"), sq("f3"));
        // Ends the line, leaving three moves to seed, one for each position visited below.
        pv.principal[3] = NO_MOVE;
    }
    // Comes before the seeding so that the seeded entries carry the age compared in the loop.
    table.newSearch();
    table.seedPvMoves(WHITE, g.workPosition, pv.principal);
    Position p = g.workPosition;
    int side = WHITE;
    // The empty string stands for the starting position; each later string advances the game by
    // one move of the line.
    for (const char *moves : {"", "e2e4", "e7e5"}) {
        if (*moves) {
            ASSERT_TRUE(playMoves(g, moves));
        }
        p = g.workPosition;
        side = g.sideToMove;
        // Works out the keys on a copy, so the game's own position is left alone.
        computeKeys(p);
        const TTEntry e = table.entryOf(p.hashKey, side);
        EXPECT_EQ(ttType(e), TT_MOVE_ONLY) << moves;
        EXPECT_TRUE(ttMatches(e, p.hashKey)) << moves;
        EXPECT_EQ(ttAge(e), table.age());
    }
    // After the loop, p and side describe the position after e2e4 e7e5, where the third move of
    // the line is due.
    EXPECT_EQ(table.entryOf(p.hashKey, side).move, makeMove(sq("g1"), sq("f3")));
    clearPv(pv);
}

// Searching threads share the table without a lock. Every key here has its own score, move and
// type; threads store and read keys that crowd the few slots of the smallest table, each store
// replacing the entry there (the depths are equal), and no read that passes the key test may return
// another key's data, however the writes interleave.
TEST_F(TranspositionTableTest, ConcurrentStoresNeverAnswerForAnotherKey) {
    // 8 entries of 12 bytes: 32 keys for two sides make 64 combinations, about eight to a slot.
    ASSERT_GT(resizeTables(tables, 8 * 12), 0);
    constexpr int KEYS = 32, THREADS = 4, ROUNDS = 500000;
    struct Key {
        NodeState node;
        int score, type;
        Move move;
    };
    std::vector<Key> keys(KEYS);
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int k = 0; k < KEYS; ++k) {
        keys[k].node.hashKey[0] = next();
        keys[k].node.hashKey[1] = next();
        // Scores run from -10000 to 9999, far from the mate range, so the raw entry can be
        // compared with them directly.
        keys[k].score = static_cast<int>(next() % 20000) - 10000;
        keys[k].type = 1 + k % 3;
        // The from squares 0 to 31 make each key's move distinct. For k = 10 the target is 73 % 64
        // = 9.
        keys[k].move = makeMove(k % 64, (k * 7 + 3) % 64);
    }
    std::atomic<int> wrong{0}, answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            // A different start for each thread gives each its own sequence of keys and
            // operations.
            uint32_t state = 777u * (t + 1);
            for (int i = 0; i < ROUNDS; ++i) {
                state = state * 1664525u + 1013904223u;
                // Key, side and operation come from separate higher bits, because the low bits of
                // such a generator repeat after short cycles.
                const Key &k = keys[(state >> 8) % KEYS];
                const int side = (state >> 20) & 1;
                if ((state >> 24) & 1) {
                    if (side == WHITE)
                        table.store<WHITE>(k.type, k.score, k.move, 5 * 256, false, k.node);
                    else
                        table.store<BLACK>(k.type, k.score, k.move, 5 * 256, false, k.node);
                    continue;
                }
                // Works on one local copy, so the key test and the comparisons judge the same read
                // even if the slot is overwritten meanwhile.
                const TTEntry e = table.entryOf(k.node.hashKey, side);
                // An empty slot or another key's entry is an ordinary miss, and so is a mixture of
                // two writes that fails the key test.
                if (ttType(e) == TT_EMPTY || !ttMatches(e, k.node.hashKey)) continue;
                answered.fetch_add(1, std::memory_order_relaxed);
                if (e.score != k.score || e.move != k.move || ttDepth(e) != 5 || ttType(e) != k.type)
                    wrong.fetch_add(1, std::memory_order_relaxed);
            }
        });
    for (std::thread &t : threads) t.join();
    // Guards against an empty success: if no read had passed the key test, a count of no wrong
    // answers would prove nothing.
    EXPECT_GT(answered.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
