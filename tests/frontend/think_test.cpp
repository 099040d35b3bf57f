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

// Checks how think, ponder, preparePonder and takeBackMove use and renew what the engine keeps
// between moves. The fixture plays 1.e4 with the book off, so its tests start with Black to move.
// They set the ponder state, budgets or variation by hand, call the engine functions directly, and
// read back the reply and the state left behind. The order of the fixture's fields matters: the
// engine is built on the game, and the references bind to parts of the engine, so each must follow
// what it uses.
class Think : public ::testing::Test {
protected:
    void SetUp() override {
        constructGame(game);
        resizeTables(engine.tables, int64_t{12} << 16);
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
    SearchLimits &limits = engine.thread.limits;
    // The state a ponder search leaves when the opponent has just played the expected reply.
    void expectTheMovePlayed(Move reply, int64_t ponderTime) {
        // The expected reply counts only together with the number of the game it was prepared in;
        // a copy of the last move alone would not make a ponder hit.
        ponderState.gameNumber = game.gameNumber;
        ponderState.expectedReply = game.lastMovePlayed;
        ponderState.ponderReply = reply;
        ponderState.ponderTime = ponderTime;
    }
};

TEST_F(Think, PonderHitAfterThePlannedTimeAnswersWithThePreparedMove) {
    Move reply = moveOf("e7e5", BLACK);
    // The 80 already pondered exceeds both the soft budget of 50 and the hard one of 75, so no
    // time is left to search.
    expectTheMovePlayed(reply, 80);
    limits.softBudget = 50;
    limits.hardBudget = 75;
    ponderState.ponderDepth = 9;
    const std::optional<Reply> result = think(engine);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->move, reply);
    EXPECT_EQ(result->score, 0) << "answered without a search, scored 0";
    EXPECT_FALSE(result->fromBook);
    EXPECT_EQ(ponderState.ponderDepth, 8) << "the ponder bookkeeping starts again from the known depth";
    EXPECT_EQ(ponderState.expectedReply, NO_MOVE);
}

TEST_F(Think, TheExpectedReplyBelongsToItsGame) {
    expectTheMovePlayed(moveOf("e7e5", BLACK), 80);
    limits.softBudget = limits.hardBudget = 1;
    // Answering with the prepared move lowers the depth by one, to 39 here, so a value below 39 at
    // the end shows that a search ran.
    ponderState.ponderDepth = 40;
    newGame(game);
    refreshLegalMoves(game);
    // The last move is e2e4 again, which leaves the game number as the only thing that tells this
    // game from the pondered one.
    ASSERT_EQ(playMove(game, moveOf("e2e4", WHITE)), 0);
    EXPECT_EQ(expectedReply(ponderState, game), NO_MOVE) << "the same move in a new game was not expected";
    think(engine);
    EXPECT_LT(ponderState.ponderDepth, 39) << "searched, not answered with the prepared move";
}

TEST_F(Think, APreparedMoveThatIsNotLegalIsSearchedAfresh) {
    // A White move on Black's turn. With 80 pondered against a budget of 1 it would be answered at
    // once if think did not check that it is legal.
    const Move notBlacks = moveOf("e2e4", WHITE);
    expectTheMovePlayed(notBlacks, 80);
    limits.softBudget = limits.hardBudget = 1;
    const std::optional<Reply> result = think(engine);
    ASSERT_TRUE(result);
    EXPECT_NE(result->move, notBlacks);
    EXPECT_EQ(playMove(game, result->move), 0) << "the searched move is legal";
}

// The search for the reply takes the prepared move first on a list of its own: the game's list
// stays in the order the rules gave it.
TEST_F(Think, TheSearchedReplyLeavesTheGamesListAsItWas) {
    const Move prepared = moveOf("g8f6", BLACK);
    // No ponder time is counted, so the budget of 50 is still open and think has to search.
    expectTheMovePlayed(prepared, 0);
    limits.softBudget = limits.hardBudget = 50;
    MoveList before;
    std::memcpy(before, game.legalMoves, sizeof before);
    // If the prepared move already stood first, moving it to the front would change nothing and
    // the comparison below could not fail.
    ASSERT_NE(before[0].move, prepared);
    const std::optional<Reply> result = think(engine);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->fromBook);
    EXPECT_EQ(std::memcmp(before, game.legalMoves, sizeof before), 0);
    EXPECT_TRUE(listContains(game.legalMoves, result->move));
}

TEST_F(Think, NoSearchWhenTheGameIsOver) {
    // Black still has legal moves here, so the result state alone must keep both functions from
    // searching.
    game.resultState = GAME_CHECKMATE;
    EXPECT_FALSE(think(engine));
    EXPECT_EQ(ponder(engine), NO_MOVE);
}

TEST_F(Think, PreparePonderTakesTheReplyAndAnswerFromTheVariation) {
    // Counted from the engine's own move at index 0, index 1 is the reply expected from the
    // opponent and index 2 the answer prepared for it. The variation therefore moves forward by
    // two.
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
    // Only two entries are copied next, so without this, moves of the longer line could remain
    // behind the end mark.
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
    TranspositionTable &table = engine.tables.transposition;
    // Each call raises the age by one, so it stands at 7 before the move is taken back, and the 0
    // afterwards can only come from the reset.
    for (int i = 0; i < 7; ++i) table.newSearch();
    EXPECT_EQ(takeBackMove(engine), 0);
    EXPECT_EQ(table.age(), 0);
    for (int i = 0; i < 7; ++i) table.newSearch();
    EXPECT_EQ(takeBackMove(engine), 1) << "nothing left to take back";
    EXPECT_EQ(table.age(), 7);
}
