// A book made from a Polyglot book lets the engine choose in the Polyglot weights' proportions, as
// closely as whole draw slots allow, and leaves out the moves too rare to earn a slot of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "book/book_choice.h"
#include "book/book_file.h"
#include "book/book_record.h"
#include "book_tool_run.h"

namespace {

using namespace booktool;

// Builds a small Polyglot book from a table of weighted moves, converts it with the book tool, and
// checks the draw slots, the printed shares and the simulated lines that result. The table serves
// as both input and expectation: the weights go into the Polyglot entries, and the slot counts are
// compared with the records read back from the converted file. Each test writes its files into a
// scratch directory of its own and runs the conversion before anything that reads its output.
struct WeightedMove {
    int from, to;
    unsigned weight;
    int slots;  // the draw slots expected in the record; 0: left out
};

// The same position is named twice, by the hash that goes into the Polyglot entries and by the
// text key that finds its record in the converted book. The order of the moves matters: the slot
// test takes the first weight as the heaviest and treats the first five as the ones a record can
// hold.
struct PositionCase {
    const char *name;
    uint64_t polyglotKey;
    const char *bookKey;
    std::vector<WeightedMove> moves;  // heaviest first
};

// A line through the positions of the published keys, 1.e4 d5 2.e5 f5, with a spread of weights.
const std::vector<PositionCase> &positionCases() {
    static const std::vector<PositionCase> cases = {
        {"6:3:2, a move under 1% left out",
         StartKey,
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq -",
         {{12, 28, 60, 6}, {11, 27, 30, 3}, {6, 21, 20, 2}, {9, 17, 1, 0}}},
        {"2:2:1, a move under 1% left out, one never played",
         E4Key,
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b KQkq -",
         {{51, 35, 40, 10}, {52, 36, 40, 10}, {50, 34, 20, 5}, {52, 44, 1, 0}, {62, 45, 0, 0}}},
        {"a 1/11 of the favourite earns a slot, 1/27 does not",
         E4D5Key,
         "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR/ w KQkq -",
         {{28, 36, 110, 11}, {28, 35, 10, 1}, {1, 18, 4, 0}}},
        {"a lone move", E4D5E5Key, "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR/ b KQkq -", {{53, 37, 7, 11}}},
        {"5:4:3:2:1, a sixth move beyond the record's five",
         E4D5E5F5Key,
         "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR/ w KQkq f6",
         {{11, 27, 50, 10}, {6, 21, 40, 8}, {4, 12, 30, 6}, {1, 18, 20, 4}, {5, 26, 10, 2}, {15, 31, 5, 0}}},
    };
    return cases;
}

// Writes one entry per move, including the move of weight 0, so the converter also meets a move
// that is listed but never played.
Bytes polyglotBook() {
    Bytes bytes;
    for (const PositionCase &position : positionCases())
        for (const WeightedMove &m : position.moves)
            bytes += polyglotEntry(position.polyglotKey, m.from, m.to, m.weight);
    return bytes;
}

// Compares only the from and to squares. A null result means the record leaves the move out, which
// the slot test counts as 0 slots.
const BookEntry *entryFor(const BookRecord &record, const WeightedMove &m) {
    for (int i = 0; i < bookEntryCount(record); ++i)
        if (moveSquares(Move(record.entries[i].move)) == moveSquares(makeMove(m.from, m.to))) return &record.entries[i];
    return nullptr;
}

}  // namespace

TEST(PolyglotProportions, SlotsFollowTheWeightsAndRareMovesAreLeftOut) {
    ScratchDir dir;
    dir.write("book.bin", polyglotBook());
    ToolRun run = runBook("from-polyglot " + dir.file("out.bo2") + " " + dir.file("book.bin"));
    ASSERT_EQ(run.status, 0) << run.err;
    // The four are the weight 1 moves of the first two positions, the weight 4 move of the third
    // and the sixth move of the last. The weight 0 move is not counted, as it was never played.
    EXPECT_NE(run.out.find("played moves left out as too rare for a draw slot: 4\n"), std::string::npos) << run.out;

    std::FILE *file = std::fopen(dir.file("out.bo2").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    FreeText notices;
    for (const PositionCase &position : positionCases()) {
        SCOPED_TRACE(position.name);
        BookRecord record;
        ASSERT_EQ(bookFind(file, position.bookKey, record, notices), 1);
        int favourite = 0, slotSum = 0, kept = 0;
        // The left-out moves must not enter keptWeight, because the engine's shares are compared
        // with the weights of the kept moves alone.
        unsigned heaviest = position.moves.front().weight, keptWeight = 0;
        for (const WeightedMove &m : position.moves) {
            const BookEntry *entry = entryFor(record, m);
            int slots = entry != nullptr ? bookEntryWeight(*entry) : 0;
            EXPECT_EQ(slots, m.slots) << "move " << m.from << "-" << m.to;
            favourite = std::max(favourite, slots);
            slotSum += slots;
            if (slots > 0) {
                ++kept;
                keptWeight += m.weight;
            }
        }
        // Together with the checks by move, this shows that the record holds no entry beyond the
        // expected ones.
        EXPECT_EQ(bookEntryCount(record), kept);
        // Whole slots: every move of the record's five within half a slot of the favourite's slots
        // scaled by its weight; the moves left out would round to none.
        for (size_t i = 0; i < position.moves.size() && i < 5; ++i) {
            // The sixth move of the last position has to stay out of this check: its weight would
            // earn 10 * 5 / 50 = 1 slot, but the record has no room for it.
            const WeightedMove &m = position.moves[i];
            // With the favourite at 11 slots for weight 110, weight 10 scales to 1.0 and gets a
            // slot, while weight 4 scales to 0.4 and gets none.
            EXPECT_LE(std::fabs(m.slots - favourite * double(m.weight) / heaviest), 0.5) << "move " << i;
            if (m.slots > 0) {
                EXPECT_LE(std::fabs(double(m.slots) / slotSum - double(m.weight) / keptWeight), 0.5 / slotSum)
                    << "move " << i;
            }
        }
    }
    std::fclose(file);
}

TEST(PolyglotProportions, SharesCompareTheEngineWithThePolyglotBook) {
    ScratchDir dir;
    dir.write("book.bin", polyglotBook());
    ASSERT_EQ(runBook("from-polyglot " + dir.file("out.bo2") + " " + dir.file("book.bin")).status, 0);
    // The 32,768 values are 25 * 1,310 + 18. With the 18 left over falling on the first slots,
    // d7d5 gets 13,110 values (40.01%), e7e5 13,108 (40.00%) and c7c5 6,550 (19.99%). The Polyglot
    // column divides by all the weights instead, 40 / 101 = 39.60%.
    ToolRun run = runBook("shares " + dir.file("book.bin") + " " + dir.file("out.bo2") + " startpos moves e2e4");
    ASSERT_EQ(run.status, 0) << run.err;
    // Every random value the engine can draw counted: 32,768 over 25 slots is not quite even.
    EXPECT_EQ(run.out,
              "position: rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b KQkq -\n"
              "move     weight  polyglot   slots   engine\n"
              "d7d5         40    39.60%   10/25   40.01%\n"
              "e7e5         40    39.60%   10/25   40.00%\n"
              "c7c5         20    19.80%    5/25   19.99%\n"
              "e7e6          1     0.99%       -    0.00%\n"
              "g8f6          0     0.00%       -    0.00%\n"
              "moves chosen otherwise than the Polyglot book: 0.99%\n");

    run = runBook("shares " + dir.file("book.bin") + " " + dir.file("out.bo2") + " startpos");
    ASSERT_EQ(run.status, 0) << run.err;
    // In the initial position the engine's share does not follow the slots: 6 of 11 would be
    // 54.55%, yet 60.06% is expected, and the output has to mention 60:40.
    EXPECT_NE(run.out.find("e2e4         60    54.05%    6/11   60.06%\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("60:40"), std::string::npos) << run.out;

    run = runBook("shares " + dir.file("book.bin") + " " + dir.file("out.bo2") + " startpos moves g1f3");
    EXPECT_NE(run.out.find("not in the book"), std::string::npos) << run.out;
    // A missing argument and a book file that does not exist both have to end with status 1.
    EXPECT_EQ(runBook("shares " + dir.file("book.bin")).status, 1);
    EXPECT_EQ(runBook("shares " + dir.file("book.bin") + " " + dir.file("none.bo2")).status, 1);
}

TEST(PolyglotProportions, SimulatedLinesHoldNoRareMove) {
    ScratchDir dir;
    dir.write("book.bin", polyglotBook());
    ASSERT_EQ(runBook("from-polyglot " + dir.file("out.bo2") + " " + dir.file("book.bin")).status, 0);
    // The Polyglot book itself plays b2-b3 or 1...e6 in about 1.4% of its lines; the engine never.
    ToolRun own = runBook("lines " + dir.file("book.bin") + " --lines 5000 --seed 7");
    ASSERT_EQ(own.status, 0) << own.err;
    // This expects the text to be absent, so at least one rare line must turn up. At about 1.4%,
    // some 70 of the 5,000 lines are rare, and the fixed seed keeps the draw repeatable.
    EXPECT_EQ(own.out.find("below 1%: 0 "), std::string::npos) << own.out;
    ToolRun engine = runBook("lines " + dir.file("book.bin") + " " + dir.file("out.bo2") + " --lines 5000 --seed 7");
    ASSERT_EQ(engine.status, 0) << engine.err;
    EXPECT_NE(engine.out.find("the engine's"), std::string::npos) << engine.out;
    EXPECT_NE(engine.out.find("below 1%: 0 (0.0%)\n"), std::string::npos) << engine.out;
    EXPECT_EQ(runBook("lines " + dir.file("book.bin") + " --lines x").status, 1);
}
