// The book as the search driver sees it: the ten-miss allowance over a game, and the book move
// brought to the front of the root list.
#include <gtest/gtest.h>

#include "board/game.h"
#include "book/opening_book.h"
#include "notation/fen.h"
#include "support/chess_terms.h"

namespace {

// No book file holds a bare king-and-rook position, so every probe is a miss.
const char *NoBookFen = "4k3/8/8/8/8/8/8/4K2R w K - 0 1";

class BookAllowance : public testing::Test {
protected:
    void SetUp() override { constructGame(game); }
    void TearDown() override { destroyGame(game); }

    int probeRoot() {
        MoveList list;
        int i = 0;
        for (; !isListEnd(game.legalMoves[i]); ++i) list[i] = game.legalMoves[i];
        list[i] = ScoredMove{};
        return bookMoveAtRoot(book, game, list, game.workPosition, notices);
    }

    Game game;
    OpeningBook book;
    FreeText notices;
};

}  // namespace

TEST_F(BookAllowance, TenMissesEndTheProbingUntilANewGameOrSetUp) {
    ASSERT_EQ(readFen(game, NoBookFen), 0);
    EXPECT_EQ(game.bookMissAllowance, 10);
    for (int miss = 1; miss <= 10; ++miss) {
        EXPECT_EQ(probeRoot(), 0);
        EXPECT_EQ(game.bookMissAllowance, 10 - miss);
    }
    EXPECT_EQ(probeRoot(), 0);
    EXPECT_EQ(game.bookMissAllowance, 0);

    newGame(game);
    refreshLegalMoves(game);
    EXPECT_EQ(game.bookMissAllowance, 10);

    game.bookMissAllowance = 0;
    ASSERT_EQ(readFen(game, NoBookFen), 0);
    EXPECT_EQ(game.bookMissAllowance, 10);
}

TEST_F(BookAllowance, TakingBackIntoTheFirstTwentyPliesRestoresIt) {
    // Knights out and back: 22 plies, the allowance used up on the way.
    const Move shuffle[4] = {mv("g1f3"), mv("g8f6"), mv("f3g1"), mv("f6g8")};
    for (int ply = 0; ply < 22; ++ply) ASSERT_GE(playMove(game, shuffle[ply % 4]), 0) << ply;
    game.bookMissAllowance = 0;
    ASSERT_EQ(takeBack(game), 0);  // 21 plies left on the board
    EXPECT_EQ(game.bookMissAllowance, 0);
    ASSERT_EQ(takeBack(game), 0);  // 20
    EXPECT_EQ(game.bookMissAllowance, 10);
}

TEST(BookMoveFirst, SwapsTheLegalEntryWithTheBookMovesSquares) {
    const Move e2e3 = mv("e2e3"), e2e4 = mv("e2e4"), d2d4 = mv("d2d4");
    ScoredMove list[] = {ScoredMove(e2e3, 0), ScoredMove(d2d4, 5), ScoredMove(e2e4, 7), ScoredMove{}};
    ASSERT_EQ(putBookMoveFirst(list, e2e4), 1);
    EXPECT_EQ(list[0], ScoredMove(e2e4, 7));
    EXPECT_EQ(list[2], ScoredMove(e2e3, 0));
    EXPECT_EQ(list[1], ScoredMove(d2d4, 5));

    // Only the squares count: the book's queen promotion finds the list's first promotion entry.
    const Move knight = mv("e7e8n"), queen = mv("e7e8q");
    ScoredMove promotions[] = {ScoredMove(e2e3, 0), ScoredMove(knight, 0), ScoredMove(queen, 0), ScoredMove{}};
    ASSERT_EQ(putBookMoveFirst(promotions, queen), 1);
    EXPECT_EQ(promotions[0].move, knight);

    // A marked entry is illegal in this position and is never brought forward.
    ScoredMove marked[] = {ScoredMove(e2e3, 0), ScoredMove(markedIllegal(e2e4), 0), ScoredMove{}};
    EXPECT_EQ(putBookMoveFirst(marked, e2e4), 0);
    EXPECT_EQ(marked[0].move, e2e3);
    EXPECT_EQ(putBookMoveFirst(marked, d2d4), 0);
}
