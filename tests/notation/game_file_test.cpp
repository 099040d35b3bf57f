#include "notation/game_file.h"

#include "notation_fixture.h"

namespace {

class GameFile : public NotationTest {
protected:
    int load(const std::string &text) { return loadGameFile(g, writeTemp(text).c_str()); }
};

TEST_F(GameFile, PlaysMoveListsFromTheStart) {
    play({"d2d4"});
    ASSERT_EQ(load("1. e2e4 e7e5\n2. g1f3 b8c6\n"), 0);
    EXPECT_EQ(g.currentPly, 3);
    EXPECT_EQ(g.sideToMove, WHITE);
    EXPECT_EQ(positionText(g), "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R/ w KQkq -");
}

TEST_F(GameFile, SkipsTagsCommentsNumbersAndAlgebraicMoves) {
    ASSERT_EQ(load("[Event \"casual\"]\n"
                   "{a comment line}\n"
                   "\t  1.d2d4 2. e2e4 e7e5 3. g1f3\r\n"  // a move glued to its number is passed over
                   "   b8c6 Nf3 d2d4\n"                   // an algebraic move ends its line
                   "f1c4 . d2d4\n"                        // so does a lone "."
                   "4... g8f6 O-O\n"
                   "* 1-0\n"),
              0);
    EXPECT_EQ(g.currentPly, 6);
    EXPECT_EQ(slotAt("g1"), WHITE_KING_SLOT);
    EXPECT_EQ(slotAt("f1"), 3);
    EXPECT_EQ(slotAt("f6"), 23);
    EXPECT_EQ(slotAt("e4"), 12);
    EXPECT_EQ(slotAt("d2"), 11);
}

TEST_F(GameFile, SetsUpTheFenTag) {
    ASSERT_EQ(load("[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 1\"]\n"
                   "1... e8d7 2. e2e4\n"),
              0);
    EXPECT_EQ(g.currentPly, 1);
    EXPECT_EQ(positionText(g), "8/3k4/8/8/4P3/8/8/4K3/ b - -");
    ASSERT_EQ(load("[FEN:rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1]\ne7e5\n"), 0);
    EXPECT_EQ(g.currentPly, 0);
    EXPECT_EQ(g.sideToMove, WHITE);
}

TEST_F(GameFile, StopsAtTheFirstStatus) {
    // mate: the game stays at the mated position and the rest is not read
    EXPECT_EQ(load("1. f2f3 e7e5 2. g2g4 d8h4 3. a2a3\n4. b2b3\n"), MOVE_CHECKMATE);
    EXPECT_EQ(g.currentPly, 3);
    EXPECT_EQ(g.resultState, GAME_CHECKMATE);
    EXPECT_EQ(g.sideToMove, WHITE);
    // an illegal move keeps every move before it
    EXPECT_EQ(load("e2e4 e7e5\ne4e5 d7d5\n"), MOVE_NOT_LEGAL);
    EXPECT_EQ(g.currentPly, 1);
    // a promotion without its piece
    EXPECT_EQ(load("[FEN \"7k/P7/8/8/8/8/7P/4K3 w - - 0 1\"]\na7a8 h8g7\n"), MOVE_NEEDS_PROMOTION);
    EXPECT_EQ(g.currentPly, -1);
    EXPECT_EQ(load("[FEN \"7k/P7/8/8/8/8/7P/4K3 w - - 0 1\"]\na7a8n h8g7\n"), 0);
    EXPECT_EQ(g.workPosition.pieceKind[8], KNIGHT);
}

TEST_F(GameFile, RefusedFenOrMissingFile) {
    play({"e2e4"});
    const GameSnapshot before(g);
    EXPECT_EQ(loadGameFile(g, "/nonexistent/dir/game.pgn"), -10);
    EXPECT_TRUE(GameSnapshot(g) == before);
    // a board without kings, and a side not to move in check
    EXPECT_EQ(load("[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\ne2e4\n"), -10);
    EXPECT_EQ(g.currentPly, -1);
    EXPECT_EQ(load("[FEN \"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1\"]\n"), -10);
}

TEST_F(GameFile, CastlingWithZerosIsAMove) {
    // both castlings, with and without a check sign, next to move numbers and a result
    ASSERT_EQ(load("[FEN \"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1\"]\n"
                   "1. 0-0 0-0-0 2. f1f8+ d8f8\n"
                   "[FEN \"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1\"]\n"
                   "1. 0-0-0 0-0+ 2. h1h2 0-1\n"),
              0);
    EXPECT_EQ(g.currentPly, 2);
    EXPECT_EQ(slotAt("c1"), WHITE_KING_SLOT);
    EXPECT_EQ(slotAt("h2"), 3);
    EXPECT_EQ(slotAt("d1"), 2);
    EXPECT_EQ(slotAt("g8"), BLACK_KING_SLOT);
    EXPECT_EQ(slotAt("f8"), 19);
    EXPECT_EQ(load("1. e2e4 e7e5 2. g1f3 b8c6 3. f1c4 g8f6 4. 0-0 f8c5 5. 0-0\n"), MOVE_NOT_LEGAL);
    EXPECT_EQ(g.currentPly, 7);
    EXPECT_EQ(slotAt("g1"), WHITE_KING_SLOT);
}

TEST_F(GameFile, UnreadableFileLeavesTheGameAsItWas) {
    play({"e2e4", "e7e5"});
    const GameSnapshot before(g);
    EXPECT_EQ(loadGameFile(g, ::testing::TempDir().c_str()), -10);
    EXPECT_TRUE(GameSnapshot(g) == before);
}

TEST_F(GameFile, LongLinesAreReadWhole) {
    std::string moves;
    for (int i = 0; i < 40; ++i) moves += "   g1f3 g8f6 f3g1 f6g8";
    // the eighth ply brings the start position back a third time and stops the game file
    ASSERT_EQ(load(std::string(400, ' ') + moves + "\n"), MOVE_REPETITION);
    EXPECT_EQ(g.currentPly, 7);
}

}  // namespace
