// The short pause before a book reply: only for a move from the book, and only while the clock
// has time to spare for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "book/book_record.h"
#include "support/engine_process.h"

namespace {

const char *AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b KQkq -";
constexpr uint16_t G8H6 = 62 | (47 << 6);

// A one-record book: after 1.e4 play g8-h6.
std::string oddBook() {
    BookRecord record{};
    std::string key = AFTER_E4;
    key.copy(record.key, key.size());
    record.entries[0] = {1, 1, G8H6};
    unsigned char bytes[BOOK_RECORD_SIZE];
    encodeBookRecord(record, bytes);
    return std::string(reinterpret_cast<char *>(bytes), sizeof bytes);
}

class BookReplyPause : public ::testing::Test {
protected:
    // Milliseconds from the command to the engine's move, which must be the given one (any move
    // when empty).
    long replyTime(const std::string &setup, const std::string &command, const std::string &expected = "") {
        EngineProcess engine(binary, dir.path());
        engine.send("xboard\nprotover 2\nnew\n" + setup + "ping 1\n");
        EXPECT_TRUE(engine.waitFor("pong 1")) << engine.output();
        auto start = std::chrono::steady_clock::now();
        engine.send(command);
        EXPECT_TRUE(engine.waitFor("move " + expected)) << engine.output();
        auto elapsed = std::chrono::steady_clock::now() - start;
        engine.send("quit\n");
        EXPECT_EQ(engine.finish(), 0);
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    // A reply without the pause takes a few milliseconds, with it at least 300; a busy machine can
    // hold any single reply back, so the quickest of up to five shows whether the pause was made.
    long quickestReply(const std::string &setup, const std::string &command, const std::string &expected = "") {
        long quickest = replyTime(setup, command, expected);
        for (int tries = 1; tries < 5 && quickest >= 250; ++tries)
            quickest = std::min(quickest, replyTime(setup, command, expected));
        return quickest;
    }
    ScratchDir dir;
    const std::string binary = dir.copyEngine();
};

// From the start, a two-ply search scores its best move exactly 1, the book reply's old marker.
TEST_F(BookReplyPause, ASearchedScoreOfOneGetsNoPause) {
    EXPECT_LT(quickestReply("time 60000\notim 60000\nsd 2\n", "go\n"), 250);
}

TEST_F(BookReplyPause, BookReplyPausesOnlyWithMoreThanThirtySeconds) {
    dir.write("Torvane.bo2", oddBook());
    EXPECT_GE(replyTime("level 0 5 0\ntime 3100\notim 3100\n", "e2e4\n", "g8h6"), 280);
    EXPECT_LT(quickestReply("level 0 5 0\ntime 3000\notim 3000\n", "e2e4\n", "g8h6"), 250);
}

}  // namespace
