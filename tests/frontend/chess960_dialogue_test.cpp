// Chess960 through the real binary: UCI_Chess960's castling as the king taking its own rook, and
// xboard's variant fischerandom with X-FEN set-ups and castling as O-O.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_process.h"

namespace {

// Black's only legal move is to castle short with its king staying on g8: f8, f7 and g7 are
// covered, the rook and the pawn are shut in.
const std::string ONLY_CASTLING = "6kr/7p/4N2P/8/8/8/8/4KR2 b k - 0 1";
// The same with the colours swapped, White to move.
const std::string ONLY_CASTLING_WHITE = "4kr2/8/8/8/8/4n2p/7P/6KR w K - 0 1";

TEST(Chess960Dialogue, UciCastlesAsTheKingTakingItsRook) {
    ScratchDir dir;
    EngineProcess engine(dir);
    engine.send("uci");
    ASSERT_TRUE(engine.waitFor("uciok")) << engine.output();
    EXPECT_NE(engine.output().find("option name UCI_Chess960 type check default false"), std::string::npos);
    engine.send("setoption name UCI_Chess960 value true\nposition fen " + ONLY_CASTLING + "\ngo depth 4");
    ASSERT_TRUE(engine.waitFor("bestmove ")) << engine.output();
    EXPECT_EQ(engine.waitForLine("bestmove ").substr(0, 13), "bestmove g8h8") << engine.output();
    // The castling is read back in the same form: White then has its moves to search.
    const size_t mark = engine.output().size();
    engine.send("position fen " + ONLY_CASTLING + " moves g8h8\ngo depth 2");
    ASSERT_TRUE(engine.waitFor("bestmove ", WAIT_MS, mark)) << engine.output();
    EXPECT_EQ(engine.output().find("bestmove 0000", mark), std::string::npos) << engine.output();
    EXPECT_EQ(engine.output().find("info string", mark), std::string::npos) << engine.output();
    engine.send("quit");
}

TEST(Chess960Dialogue, XboardPlaysFischerandomWithCastlingAsOO) {
    ScratchDir dir;
    EngineProcess engine(dir);
    engine.send("xboard\nprotover 2");
    ASSERT_TRUE(engine.waitFor("done=1")) << engine.output();
    EXPECT_NE(engine.output().find("variants=\"normal,fischerandom\""), std::string::npos);
    engine.send("new\nvariant fischerandom\nsetboard " + ONLY_CASTLING + "\ngo");
    ASSERT_TRUE(engine.waitFor("move ")) << engine.output();
    EXPECT_EQ(engine.waitForLine("move "), "move O-O") << engine.output();
    // The interface's O-O is White's castling; a ping after it finds no complaint.
    const size_t mark = engine.output().size();
    engine.send("new\nvariant fischerandom\nforce\nsetboard " + ONLY_CASTLING_WHITE + "\nO-O");
    ASSERT_TRUE(engine.roundTrip("ping 1", "pong 1")) << engine.output();
    EXPECT_EQ(engine.output().find("Illegal", mark), std::string::npos) << engine.output();
    EXPECT_EQ(engine.output().find("Error", mark), std::string::npos) << engine.output();
    engine.send("quit");
}

}  // namespace
