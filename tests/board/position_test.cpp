/*
 * Checks what the rules build on: the slot numbering of a new game, the key tables, computeKeys
 * and the lookups in a move list. Key tests change a copy of the start position by hand, recompute
 * its keys and compare them with those of the start. Such a change has to touch both board and
 * pieceSquare, which describe the same placement from two sides.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "board_fixture.h"

namespace {

using boardtest::BoardTest;
using boardtest::mv;

TEST_F(BoardTest, NewGameHasTheInitialSlotsAndRights) {
    // The index is the slot and the value its square, counted from a1 = 0 along the ranks to h8 =
    // 63. Slot 0 is thus the king on e1 = 4, and Black's slot 16 the king on e8 = 60.
    const int white[16] = {4, 3, 0, 7, 2, 5, 1, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    const int black[16] = {60, 59, 56, 63, 58, 61, 57, 62, 48, 49, 50, 51, 52, 53, 54, 55};
    for (int s = 0; s < 16; ++s) {
        EXPECT_EQ(g.workPosition.pieceSquare[s], white[s]) << s;
        EXPECT_EQ(g.workPosition.pieceSquare[16 + s], black[s]) << s;
        EXPECT_EQ(g.workPosition.board[white[s]], s);
        EXPECT_EQ(g.workPosition.pieceKind[s], InitialKind[s]);
        EXPECT_EQ(g.workPosition.pieceValue[16 + s], KindValue[InitialKind[16 + s]]);
    }
    for (int side : {WHITE, BLACK}) {
        EXPECT_EQ(g.workPosition.castleKingside[side], CASTLING_POSSIBLE);
        EXPECT_EQ(g.workPosition.castleQueenside[side], CASTLING_POSSIBLE);
    }
    EXPECT_EQ(g.workPosition.materialBalance, 0);
    // An empty square reads as kind -1 and value 0 through the pseudo-slot.
    EXPECT_EQ(g.workPosition.pieceKind[g.workPosition.board[sq("e4")]], -1);
    EXPECT_EQ(g.workPosition.pieceValue[g.workPosition.board[sq("e4")]], 0);
    EXPECT_EQ(g.currentPly, -1);
    EXPECT_EQ(g.sideToMove, WHITE);
}

// The slot names are what the rules, the set-up and the evaluation find the pieces by: each names
// the slot that starts on its square with its kind.
TEST_F(BoardTest, SlotNamesNameTheirStartingPieces) {
    const struct {
        int slot, kind;
        const char *square;
    } cases[] = {
        {WHITE_QUEEN, QUEEN, "d1"},     {WHITE_A_ROOK, ROOK, "a1"},     {WHITE_H_ROOK, ROOK, "h1"},
        {WHITE_C_BISHOP, BISHOP, "c1"}, {WHITE_F_BISHOP, BISHOP, "f1"}, {WHITE_B_KNIGHT, KNIGHT, "b1"},
        {WHITE_G_KNIGHT, KNIGHT, "g1"}, {BLACK_QUEEN, QUEEN, "d8"},     {BLACK_A_ROOK, ROOK, "a8"},
        {BLACK_H_ROOK, ROOK, "h8"},     {BLACK_C_BISHOP, BISHOP, "c8"}, {BLACK_F_BISHOP, BISHOP, "f8"},
        {BLACK_B_KNIGHT, KNIGHT, "b8"}, {BLACK_G_KNIGHT, KNIGHT, "g8"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(g.workPosition.board[sq(c.square)], c.slot) << c.square;
        EXPECT_EQ(InitialKind[c.slot], c.kind) << c.square;
    }
    // Pawn slots follow the files from a to h. Black's e-pawn, for example, starts on 48 + 4 = 52
    // in slot 16 + 8 + 4 = 28.
    for (int side : {WHITE, BLACK})
        for (int file = 0; file < 8; ++file)
            EXPECT_EQ(g.workPosition.board[(side == WHITE ? 8 : 48) + file], slotOf(side, FIRST_PAWN_OFFSET) + file);
}

TEST_F(BoardTest, KeyTablesAreRepeatableAndDistinct) {
    std::vector<uint32_t> a(KeyTableA, KeyTableA + 1024), b(KeyTableB, KeyTableB + 1024);
    // Filling the tables again must give the same words, or keys computed earlier would no longer
    // match those of equal positions.
    fillKeyTables();
    EXPECT_EQ(a, std::vector<uint32_t>(KeyTableA, KeyTableA + 1024));
    EXPECT_EQ(b, std::vector<uint32_t>(KeyTableB, KeyTableB + 1024));
    std::set<uint32_t> words(a.begin(), a.end());
    words.insert(b.begin(), b.end());
    // Both tables hold 1024 words; 2048 distinct ones mean no word repeats within a table or
    // across the two.
    EXPECT_EQ(words.size(), 2048u);
}

TEST_F(BoardTest, KeysDependOnPlacementAndRightsOnly) {
    Position start = g.workPosition;
    computeKeys(start);
    // Both knights go out and come back, so the placement and rights equal the start although four
    // moves lie between.
    play({"g1f3", "g8f6", "f3g1", "f6g8"});
    computeKeys(g.workPosition);
    EXPECT_EQ(g.workPosition.hashKey[0], start.hashKey[0]);
    EXPECT_EQ(g.workPosition.hashKey[1], start.hashKey[1]);

    // A knight move leaves the pawn key alone; a pawn move changes it.
    Position knight = start;
    knight.board[sq("g1")] = EMPTY, knight.board[sq("f3")] = WHITE_G_KNIGHT,
    knight.pieceSquare[WHITE_G_KNIGHT] = sq("f3");
    computeKeys(knight);
    EXPECT_EQ(knight.pawnKey[0], start.pawnKey[0]);
    EXPECT_NE(knight.hashKey[0], start.hashKey[0]);
    Position pawn = start;
    // Slot 12 is White's e-pawn: pawn offset 8 plus file 4.
    pawn.board[sq("e2")] = EMPTY, pawn.board[sq("e4")] = 12, pawn.pieceSquare[12] = sq("e4");
    computeKeys(pawn);
    EXPECT_NE(pawn.pawnKey[0], start.pawnKey[0]);
    EXPECT_NE(pawn.pawnKey[1], start.pawnKey[1]);

    // Losing White's last right moves its castling word to the base index.
    Position kingside = start;
    // Built in two steps: kingside keeps one right for White, and none, derived from it, has
    // neither. The two differ in that single right.
    kingside.castleQueenside[WHITE] = CASTLING_LOST;
    computeKeys(kingside);
    Position none = kingside;
    none.castleKingside[WHITE] = CASTLING_LOST;
    computeKeys(none);
    EXPECT_EQ(castleKeyIndex(none, WHITE), WHITE_CASTLE_KEY_BASE);
    // The XOR cancels all the words the two keys share, which leaves White's old and new castling
    // words.
    EXPECT_EQ(none.hashKey[0] ^ kingside.hashKey[0], KeyTableA[0x1C2] ^ KeyTableA[0x1C0]);
    EXPECT_EQ(none.hashKey[1] ^ kingside.hashKey[1], KeyTableB[0x1C2] ^ KeyTableB[0x1C0]);
    // Castling rights do not enter the pawn key, so it equals that of the start.
    EXPECT_EQ(none.pawnKey[0], start.pawnKey[0]);
}

TEST_F(BoardTest, ListLookupsCompareTheLowSixteenBits) {
    ScoredMove list[] = {ScoredMove(mv("e2e4"), 5), ScoredMove(mv("d2d4"), 0), ScoredMove(markedIllegal(mv("g1f3")), 0),
                         ScoredMove(mv("e7e8q"), 0), ScoredMove{}};
    EXPECT_EQ(listContains(list, mv("e2e4")), 1);
    // The illegal mark is part of the bits compared, so an unmarked move does not find its marked
    // entry.
    EXPECT_EQ(listContains(list, mv("g1f3")), 0);  // marked illegal
    EXPECT_EQ(listContains(list, markedIllegal(mv("g1f3"))), 1);
    // The promotion piece is compared as well; the score, such as the 5 of e2e4, is not.
    EXPECT_EQ(listContains(list, mv("e7e8n")), 0);
    EXPECT_EQ(listContains(list, mv("e7e8q")), 1);

    moveToFront(list, ScoredMove(mv("e7e8q"), 7));
    // The front takes the given entry with its score of 7, not the 0 that was listed.
    EXPECT_EQ(list[0], ScoredMove(mv("e7e8q"), 7));
    // The old front entry moves to the place that became free; the entries between are not
    // shifted.
    EXPECT_EQ(list[3], ScoredMove(mv("e2e4"), 5));
    ScoredMove before[5];
    std::copy(list, list + 5, before);
    // a2a3 is not in the list, and a move that is not found must leave the list as it was.
    moveToFront(list, mv("a2a3"));
    EXPECT_TRUE(std::equal(list, list + 5, before));
}

}  // namespace
