#include <gtest/gtest.h>

#include <cstring>

#include "board_fixture.h"

namespace {

using boardtest::BoardTest;
using boardtest::mv;
using boardtest::setUp;

const RepetitionEntry &entryOf(const Game &g, const Position &p, int side) {
    return g.repetitions->table()[repetitionIndex(p.hashKey[0], side)];
}

TEST_F(BoardTest, KnightDanceClaimsThreefoldOnTheEighthPly) {
    const char *cycle[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    // The start position is its own first occurrence.
    EXPECT_EQ(entryOf(g, g.workPosition, WHITE).count, 1);
    for (int ply = 0; ply < 7; ++ply) {
        ASSERT_EQ(playMove(g, mv(cycle[ply % 4])), MOVE_OK) << ply;
        EXPECT_EQ(entryOf(g, g.workPosition, g.sideToMove).count, ply < 3 ? 1 : 2) << ply;
        EXPECT_EQ(entryOf(g, g.workPosition, g.sideToMove).searchPly, 0);
    }
    // The eighth ply stands in the start position for the third time.
    EXPECT_EQ(playMove(g, mv("f6g8")), MOVE_REPETITION);
    EXPECT_EQ(entryOf(g, g.workPosition, g.sideToMove).count, 3);
    EXPECT_EQ(g.claimableDraw, MOVE_REPETITION);
    // Each position claims at its own third occurrence, and only there.
    for (int ply = 0; ply < 3; ++ply) EXPECT_EQ(playMove(g, mv(cycle[ply])), MOVE_REPETITION) << ply;
    EXPECT_EQ(playMove(g, mv("f6g8")), MOVE_OK);
    EXPECT_EQ(g.claimableDraw, MOVE_OK);

    // The search works on a copy.
    RepetitionRecord search;
    copyRepetitionTable(search.table(), g.repetitions->table());
    EXPECT_EQ(std::memcmp(search.table(), g.repetitions->table(), sizeof(RepetitionEntry) * REPETITION_ENTRIES), 0);
}

// An irreversible move leaves the record as a fresh one holds it but for the position after the
// move: no entry of the positions before it survives (the clear resets only what the game wrote).
TEST_F(BoardTest, IrreversibleMoveLeavesOnlyTheNewPosition) {
    const RepetitionRecord fresh;
    const auto differing = [&] {
        int n = 0;
        for (int i = 0; i < REPETITION_ENTRIES; ++i)
            if (std::memcmp(&g.repetitions->table()[i], &fresh.table()[i], sizeof(RepetitionEntry)) != 0) ++n;
        return n;
    };
    play({"g1f3", "g8f6", "b1c3", "b8c6", "f3g1", "f6g8", "c3b1", "c6b8", "g1h3"});
    EXPECT_EQ(differing(), 9);  // the nine positions reached, the start among them, each once
    play({"e7e5"});
    EXPECT_EQ(differing(), 1);
    EXPECT_EQ(entryOf(g, g.workPosition, g.sideToMove).count, 1);
    // A capture too, and a new game leaves only its start position.
    play({"h3g5", "d8g5"});
    EXPECT_EQ(differing(), 1);
    newGame(g);
    EXPECT_EQ(differing(), 1);
    EXPECT_EQ(entryOf(g, g.workPosition, WHITE).count, 1);
}

TEST_F(BoardTest, IrreversibleMovesAndTakeBacksRestartTheCount) {
    play({"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"});
    play({"a2a3"});  // a pawn move empties the record, and the position after it is the first entry
    EXPECT_EQ(g.workPosition.halfmoveClock, 0);
    const char *cycle[4] = {"g8f6", "g1f3", "f6g8", "f3g1"};
    for (int ply = 0; ply < 7; ++ply) EXPECT_EQ(playMove(g, mv(cycle[ply % 4])), MOVE_OK) << ply;
    EXPECT_EQ(playMove(g, mv("f3g1")), MOVE_REPETITION);

    // After a take-back repetitions count afresh, as from the start of a game: the position it
    // returns to is the first occurrence.
    ASSERT_EQ(takeBack(g), 0);
    EXPECT_EQ(g.workPosition.halfmoveClock, 0);
    EXPECT_EQ(g.claimableDraw, MOVE_OK);
    const char *again[4] = {"f3g1", "g8f6", "g1f3", "f6g8"};
    for (int ply = 0; ply < 7; ++ply) EXPECT_EQ(playMove(g, mv(again[ply % 4])), MOVE_OK) << ply;
    EXPECT_EQ(playMove(g, mv("f6g8")), MOVE_REPETITION);

    // Castling empties it too.
    ASSERT_EQ(setUp(g, "r3k1n1/8/8/8/8/8/8/1N2K2R", WHITE, "Kq"), 0);
    play({"b1c3", "g8f6", "c3b1", "f6g8", "b1c3"});
    EXPECT_EQ(g.workPosition.halfmoveClock, 5);
    EXPECT_EQ(playMove(g, mv("e8c8")), MOVE_OK);
    EXPECT_EQ(g.workPosition.halfmoveClock, 0);
    EXPECT_EQ(entryOf(g, g.workPosition, WHITE).count, 1);
}

TEST_F(BoardTest, FiftyMovesAnswerOnlyAtExactlyOneHundredPlies) {
    RepetitionRecord scratch;  // a table like the search's
    ASSERT_EQ(setUp(g, "4k3/8/8/8/8/8/8/R3K2R", WHITE), 0);
    g.workPosition.halfmoveClock = 97;
    EXPECT_EQ(playMove(g, mv("a1a2")), MOVE_OK);  // 98
    EXPECT_EQ(playMove(g, mv("e8d7")), MOVE_OK);  // 99
    EXPECT_EQ(playMove(g, mv("a2a3")), MOVE_FIFTY_MOVES);
    EXPECT_EQ(g.workPosition.halfmoveClock, 100);
    EXPECT_EQ(playMove(g, mv("d7c7")), MOVE_OK);  // 101 claims nothing
    EXPECT_EQ(g.resultState, GAME_ON);

    // recordPosition answers the count below 100 and 100 on the hundredth reversible ply.
    Position p = g.workPosition;
    clearRepetitionTable(scratch.table());
    p.halfmoveClock = 98;
    EXPECT_EQ(recordPosition(scratch.table(), BLACK, 0, p), 1);
    EXPECT_EQ(recordPosition(scratch.table(), BLACK, 0, p), 100);
    EXPECT_EQ(recordPosition(scratch.table(), BLACK, 0, p), 3);
    EXPECT_EQ(recordPosition(scratch.table(), BLACK, 1, p), 1);
    EXPECT_EQ(p.halfmoveClock, 0);
}

TEST_F(BoardTest, SideToMoveSeparatesOtherwiseEqualPositions) {
    RepetitionRecord scratch;  // a table like the search's
    Position p = g.workPosition;
    clearRepetitionTable(scratch.table());
    EXPECT_EQ(recordPosition(scratch.table(), WHITE, 0, p), 1);
    EXPECT_EQ(recordPosition(scratch.table(), BLACK, 0, p), 1);
    EXPECT_EQ(recordPosition(scratch.table(), WHITE, 0, p), 2);
    const uint32_t key = p.hashKey[0];
    EXPECT_EQ(repetitionIndex(key, WHITE) ^ repetitionIndex(key, BLACK), 1u);
    EXPECT_EQ(repetitionIndex(key | 1u, WHITE), repetitionIndex(key & ~1u, WHITE));
    // A cleared entry reads as never written.
    clearRepetitionTable(scratch.table());
    EXPECT_EQ(scratch.table()[repetitionIndex(key, WHITE)].count, 0);
    EXPECT_EQ(scratch.table()[repetitionIndex(key, WHITE)].searchPly, 255);
}

// A position with an en-passant capture available is not the same position once the right is gone:
// the first occurrence after e2-e4 beside the d4 pawn does not count towards the later ones.
TEST_F(BoardTest, EnPassantRightMakesADifferentPosition) {
    RepetitionRecord scratch;  // a table like the search's
    ASSERT_EQ(setUp(g, "1n2k3/8/8/8/3p4/8/4P3/4K1N1", WHITE), 0);
    ASSERT_EQ(playMove(g, mv("e2e4")), MOVE_OK);
    const char *cycle[4] = {"b8c6", "g1f3", "c6b8", "f3g1"};
    // Black to move after f3-g1 matches the placement after e2-e4; its third occurrence overall
    // comes on the eighth ply, but only the ninth (after b8-c6, a third time) makes a threefold.
    for (int ply = 0; ply < 8; ++ply) EXPECT_EQ(playMove(g, mv(cycle[ply % 4])), MOVE_OK) << ply;
    EXPECT_EQ(playMove(g, mv("b8c6")), MOVE_REPETITION);

    // The game's record only: the search copy and other callers keep the plain key.
    Position p = g.workPosition;
    clearRepetitionTable(scratch.table());
    recordPosition(scratch.table(), WHITE, 0, p, 4);
    EXPECT_EQ(recordPosition(scratch.table(), WHITE, 0, p), 1);
    EXPECT_EQ(recordPosition(scratch.table(), WHITE, 0, p, 4), 2);
}

}  // namespace
