// The engine's think and ponder bookkeeping, called directly on the game.
#include <gtest/gtest.h>

#include <cstring>

#include "board/game.h"
#include "frontend/command_loop.h"
#include "frontend/engine.h"
#include "frontend/engine_thread.h"
#include "search/principal_variation.h"
#include "search/transposition_table.h"
#include "support/coordinate_moves.h"

namespace {

class Think : public ::testing::Test {
protected:
    void SetUp() override {
        constructGame(game);
        allocateTables(int64_t{12} << 16);
        engine.thread.context->stops.abort = 0;
        // A book beside the test binary would answer 1.e4 before any search.
        engine.config.useBook = 0;
        ASSERT_EQ(playMove(game, moveOf("e2e4", WHITE)), 0);
    }
    void TearDown() override {
        std::memset(pv.principal, 0, sizeof pv.principal);
        destroyGame(game);
    }
    Game game;
    Engine engine{game};
    // think and preparePonder work on the engine thread's context.
    PrincipalVariation &pv = engine.thread.context->pv;
    PonderState &ponderState = engine.thread.ponder;
    GoLimits &limits = engine.thread.limits;
    // The state a ponder search leaves when the opponent has just played the expected reply.
    void expectTheMovePlayed(Move reply, int64_t ponderTime) {
        ponderState.gameNumber = game.gameNumber;
        ponderState.expectedReply = game.lastMovePlayed;
        ponderState.ponderReply = reply;
        ponderState.ponderTime = ponderTime;
    }
};

TEST_F(Think, PonderHitAfterThePlannedTimeAnswersWithThePreparedMove) {
    Move reply = moveOf("e7e5", BLACK);
    expectTheMovePlayed(reply, 80);
    limits.moveTimeTarget = 50;
    limits.moveTimeLimit = 75;
    ponderState.ponderDepth = 9;
    int32_t result = think(engine);
    EXPECT_EQ(thoughtMove(result), reply);
    EXPECT_EQ(thoughtScore(result), 0) << "answered without a search, scored 0";
    EXPECT_EQ(ponderState.ponderDepth, 8) << "the ponder bookkeeping starts again from the known depth";
    EXPECT_EQ(ponderState.expectedReply, NO_MOVE);
}

TEST_F(Think, TheExpectedReplyBelongsToItsGame) {
    expectTheMovePlayed(moveOf("e7e5", BLACK), 80);
    limits.moveTimeTarget = limits.moveTimeLimit = 1;
    ponderState.ponderDepth = 40;
    newGame(game);
    refreshLegalMoves(game);
    ASSERT_EQ(playMove(game, moveOf("e2e4", WHITE)), 0);
    EXPECT_EQ(expectedReply(ponderState, game), NO_MOVE) << "the same move in a new game was not expected";
    think(engine);
    EXPECT_LT(ponderState.ponderDepth, 39) << "searched, not answered with the prepared move";
}

TEST_F(Think, APreparedMoveThatIsNotLegalIsSearchedAfresh) {
    const Move notBlacks = moveOf("e2e4", WHITE);
    expectTheMovePlayed(notBlacks, 80);
    limits.moveTimeTarget = limits.moveTimeLimit = 1;
    int32_t result = think(engine);
    EXPECT_NE(result, -1);
    EXPECT_NE(thoughtMove(result), notBlacks);
    EXPECT_EQ(playMove(game, thoughtMove(result)), 0) << "the searched move is legal";
}

TEST_F(Think, NoSearchWhenTheGameIsOver) {
    game.resultState = GAME_CHECKMATE;
    EXPECT_EQ(think(engine), -1);
    EXPECT_EQ(ponder(engine), NO_MOVE);
}

TEST_F(Think, PreparePonderTakesTheReplyAndAnswerFromTheVariation) {
    Move line[] = {moveOf("e7e5", BLACK), moveOf("g1f3", WHITE), moveOf("b8c6", BLACK), moveOf("f1b5", WHITE), NO_MOVE};
    std::memcpy(pv.principal, line, sizeof line);
    preparePonder(ponderState, pv, game, 7);
    EXPECT_EQ(expectedReply(ponderState, game), line[1]);
    EXPECT_EQ(ponderState.ponderReply, line[2]);
    EXPECT_EQ(ponderState.ponderDepth, 6);
    EXPECT_EQ(ponderState.ponderScore, -32767);
    EXPECT_EQ(pv.principal[0], line[2]) << "the variation now starts with the engine's next move";
    EXPECT_EQ(pv.principal[1], line[3]);

    Move single[] = {moveOf("e7e5", BLACK), NO_MOVE};
    std::memset(pv.principal, 0, sizeof pv.principal);
    std::memcpy(pv.principal, single, sizeof single);
    preparePonder(ponderState, pv, game, 3);
    EXPECT_EQ(ponderState.expectedReply, NO_MOVE);
    EXPECT_EQ(ponderState.ponderReply, NO_MOVE);
}

}  // namespace

TEST(TakeBackMove, RenewsTheTableAgeOnlyWhenAMoveWasTakenBack) {
    ScopedGame scoped;
    Game &game = scoped.game;
    Engine engine{game};
    ASSERT_EQ(playMove(game, moveOf("e2e4", WHITE)), 0);
    tableAge = 7;
    EXPECT_EQ(takeBackMove(engine), 0);
    EXPECT_EQ(tableAge, 0);
    tableAge = 7;
    EXPECT_EQ(takeBackMove(engine), 1) << "nothing left to take back";
    EXPECT_EQ(tableAge, 7);
}
