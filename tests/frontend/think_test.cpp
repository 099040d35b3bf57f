// The engine's think and ponder bookkeeping, called directly on the game.
#include <gtest/gtest.h>

#include <cstring>

#include "board/game.h"
#include "frontend/engine_thread.h"
#include "frontend/shared_flags.h"
#include "search/principal_variation.h"
#include "search/transposition_table.h"
#include "support/coordinate_moves.h"

namespace {

class Think : public ::testing::Test {
protected:
    // think and preparePonder work on the engine thread's context.
    PrincipalVariation &pv = engineContext().pv;
    void SetUp() override {
        constructGame(game);
        allocateTables(int64_t{12} << 16);
        abortSearch = 0;
        ASSERT_EQ(playMove(game, moveOf("e2e4", WHITE)), 0);
    }
    void TearDown() override {
        std::memset(pv.principal, 0, sizeof pv.principal);
        newGame(game);
        refreshLegalMoves(game);
    }
};

TEST_F(Think, PonderHitAfterThePlannedTimeAnswersWithThePreparedMove) {
    Move reply = moveOf("e7e5", BLACK);
    game.expectedReply = game.lastMovePlayed;
    game.ponderReply = reply;
    game.ponderTime = 80;
    game.moveTimeTarget = 50;
    game.moveTimeLimit = 75;
    game.ponderDepth = 9;
    int32_t result = think(game);
    EXPECT_EQ(result & 0xFFFF, reply);
    EXPECT_EQ(result >> 16, 0) << "answered without a search, scored 0";
    EXPECT_EQ(game.ponderDepth, 8) << "the ponder bookkeeping starts again from the known depth";
    EXPECT_EQ(game.expectedReply, 0);
}

TEST_F(Think, APreparedMoveThatIsNotLegalIsSearchedAfresh) {
    game.expectedReply = game.lastMovePlayed;
    game.ponderReply = moveOf("e2e4", WHITE);  // not a move of Black's
    game.ponderTime = 80;
    game.moveTimeTarget = game.moveTimeLimit = 1;
    int32_t result = think(game);
    EXPECT_NE(result, -1);
    EXPECT_NE(result & 0xFFFF, game.ponderReply & 0xFFFF);
    EXPECT_EQ(playMove(game, result & 0xFFFF), 0) << "the searched move is legal";
}

TEST_F(Think, NoSearchWhenTheGameIsOver) {
    game.resultState = 2;
    EXPECT_EQ(think(game), -1);
    EXPECT_EQ(ponder(game), 0);
}

TEST_F(Think, PreparePonderTakesTheReplyAndAnswerFromTheVariation) {
    Move line[] = {moveOf("e7e5", BLACK), moveOf("g1f3", WHITE), moveOf("b8c6", BLACK), moveOf("f1b5", WHITE), 0};
    std::memcpy(pv.principal, line, sizeof line);
    preparePonder(game, 7);
    EXPECT_EQ(game.expectedReply, line[1]);
    EXPECT_EQ(game.ponderReply, line[2]);
    EXPECT_EQ(game.ponderDepth, 6);
    EXPECT_EQ(game.ponderScore, -32767);
    EXPECT_EQ(pv.principal[0], line[2]) << "the variation now starts with the engine's next move";
    EXPECT_EQ(pv.principal[1], line[3]);

    Move single[] = {moveOf("e7e5", BLACK), 0};
    std::memset(pv.principal, 0, sizeof pv.principal);
    std::memcpy(pv.principal, single, sizeof single);
    preparePonder(game, 3);
    EXPECT_EQ(game.expectedReply, 0);
    EXPECT_EQ(game.ponderReply, 0);
}

}  // namespace

TEST(TakeBackMove, RenewsTheTableAgeOnlyWhenAMoveWasTakenBack) {
    constructGame(game);
    ASSERT_EQ(playMove(game, moveOf("e2e4", WHITE)), 0);
    tableAge = 7;
    EXPECT_EQ(takeBackMove(game), 0);
    EXPECT_EQ(tableAge, 0);
    tableAge = 7;
    EXPECT_EQ(takeBackMove(game), 1) << "nothing left to take back";
    EXPECT_EQ(tableAge, 7);
    newGame(game);
    refreshLegalMoves(game);
}
