// The book step of the driver through the real engine: a timed search takes the book move at
// once; analysis and a search that only a stop ends never ask the book.
#include <gtest/gtest.h>

#include <string>

#include "support/book_files.h"
#include "support/engine_process.h"

namespace {

TEST(DriverBook, TimedSearchTakesTheBookMoveButAnalysisAndInfiniteSearchDoNot) {
    ScratchDir dir;
    const std::string binary = dir.copyEngine();
    dir.write("Torvane.bo2", oddBook());

    EngineProcess timed(binary, dir.path());
    timed.send("uci\nposition startpos moves e2e4\ngo movetime 2000");
    ASSERT_TRUE(timed.waitFor("bestmove ", WAIT_MS)) << timed.output();
    EXPECT_NE(
        timed.output().find(
            "info string book move g8h6\n"
            "info depth 0 seldepth 0 multipv 1 score cp 0 nodes 1 nps 1000 hashfull 0 tbhits 0 time 1 pv g8h6 \n"),
        std::string::npos)
        << timed.output();
    EXPECT_NE(timed.output().find("bestmove g8h6"), std::string::npos);
    timed.send("quit");
    timed.finish();

    EngineProcess infinite(binary, dir.path());
    infinite.send("uci\nposition startpos moves e2e4\ngo infinite");
    ASSERT_TRUE(infinite.waitFor("info depth 5 ", WAIT_MS)) << infinite.output();
    infinite.send("stop");
    ASSERT_TRUE(infinite.waitFor("bestmove ", WAIT_MS));
    EXPECT_EQ(infinite.output().find("pv g8h6 \n"), std::string::npos) << infinite.output();
    infinite.send("quit");
    infinite.finish();

    EngineProcess analysis(binary, dir.path());
    analysis.send("xboard\nprotover 2\npost\nforce\ne2e4\nanalyze");
    ASSERT_TRUE(analysis.waitFor("\n5 ", WAIT_MS)) << analysis.output();
    analysis.send("exit\nquit");
    analysis.finish();
    EXPECT_EQ(analysis.output().find("g8h6 \n"), std::string::npos) << analysis.output();
}

}  // namespace
