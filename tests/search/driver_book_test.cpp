// The book step of the driver through the real engine: a timed search takes the book move at
// once; analysis and a search that only a stop ends never ask the book.
#include <gtest/gtest.h>

#include <string>

#include "../frontend/engine_process.h"
#include "book/book_record.h"

namespace {

// A one-record book: after 1.e4 play g8-h6, a reply no search would choose.
std::string oddBook() {
    BookRecord record{};
    const std::string key = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b KQkq -";
    key.copy(record.key, key.size());
    record.entries[0] = {1, 1, static_cast<uint16_t>(62 | (47 << 6))};
    unsigned char bytes[BOOK_RECORD_SIZE];
    encodeBookRecord(record, bytes);
    return std::string(reinterpret_cast<char *>(bytes), sizeof bytes);
}

TEST(DriverBook, TimedSearchTakesTheBookMoveButAnalysisAndInfiniteSearchDoNot) {
    ScratchDir dir;
    const std::string binary = dir.copyEngine();
    dir.write("Torvane.bo2", oddBook());

    EngineProcess timed(binary, dir.path());
    timed.send("uci\nposition startpos moves e2e4\ngo movetime 2000");
    ASSERT_TRUE(timed.waitFor("bestmove ", 20000)) << timed.output();
    EXPECT_NE(timed.output().find("info depth 2 score cp 0 time 1 nodes 1 pv g8h6 \n"), std::string::npos)
        << timed.output();
    EXPECT_NE(timed.output().find("bestmove g8h6"), std::string::npos);
    timed.send("quit");
    timed.finish();

    EngineProcess infinite(binary, dir.path());
    infinite.send("uci\nposition startpos moves e2e4\ngo infinite");
    ASSERT_TRUE(infinite.waitFor("info depth 5 ", 20000)) << infinite.output();
    infinite.send("stop");
    ASSERT_TRUE(infinite.waitFor("bestmove ", 20000));
    EXPECT_EQ(infinite.output().find("pv g8h6 \n"), std::string::npos) << infinite.output();
    infinite.send("quit");
    infinite.finish();

    EngineProcess analysis(binary, dir.path());
    analysis.send("xboard\nprotover 2\npost\nforce\ne2e4\nanalyze");
    ASSERT_TRUE(analysis.waitFor("\n5 ", 20000)) << analysis.output();
    analysis.send("exit\nquit");
    analysis.finish();
    EXPECT_EQ(analysis.output().find("g8h6 \n"), std::string::npos) << analysis.output();
}

}  // namespace
