#include "notation/edit_mode.h"

#include "notation/line_input.h"
#include "notation_fixture.h"

namespace {

class EditMode : public NotationTest {
protected:
    // Runs the dialogue on the lines; what is left of the input afterwards goes to rest.
    int edit(const std::string &lines, int side = WHITE) {
        std::FILE *input = streamOf(lines);
        const int result = editPosition(g, side, input);
        rest.clear();
        std::string line;
        while (readLine(input, line)) rest += line + "\n";
        std::fclose(input);
        return result;
    }
    std::string rest;
};

TEST_F(EditMode, BuildsAPositionFromAnEmptyBoard) {
    ASSERT_EQ(edit("#\nKE1\nC\nKE8\nPE7\n.\nnext command\n"), 0);
    EXPECT_EQ(slotAt("e1"), WHITE_KING_SLOT);
    EXPECT_EQ(slotAt("e8"), BLACK_KING_SLOT);
    EXPECT_EQ(slotAt("e7"), 28);
    EXPECT_EQ(pieceOn(g, "e7"), 'p');
    for (int square = 0; square < 64; ++square) {
        if (square != sq("e1") && square != sq("e8") && square != sq("e7")) {
            EXPECT_EQ(g.workPosition.board[square], EMPTY) << squareName(square);
        }
    }
    EXPECT_EQ(g.sideToMove, WHITE);
    EXPECT_EQ(g.resultState, GAME_ON);
    EXPECT_EQ(countLegalMoves(g.legalMoves), 5);
    // the dialogue reads no further than its end line
    EXPECT_EQ(rest, "next command\n");
}

TEST_F(EditMode, LowerCaseLinesAndCastlingFromTheRooks) {
    // xboard sends lower case; the h1 rook comes first and still takes the king-side slot
    ASSERT_EQ(edit("#\nrh1\nra1\nke1\nc\nke8\nra8\n.\n"), 0);
    EXPECT_EQ(slotAt("h1"), 3);
    EXPECT_EQ(slotAt("a1"), 2);
    EXPECT_EQ(slotAt("a8"), 18);
    EXPECT_EQ(g.workPosition.castleKingside[WHITE], CASTLING_POSSIBLE);
    EXPECT_EQ(g.workPosition.castleQueenside[WHITE], CASTLING_POSSIBLE);
    EXPECT_EQ(g.workPosition.castleKingside[BLACK], CASTLING_LOST);
    EXPECT_EQ(g.workPosition.castleQueenside[BLACK], CASTLING_POSSIBLE);
    EXPECT_TRUE(hasLegal(WHITE_CASTLE_KINGSIDE));
}

TEST_F(EditMode, FaultyLinesArePassedOver) {
    ASSERT_EQ(edit(std::string("#\nKE1\nKD4\n")    // a second king
                   + "PA8\n"                       // a pawn on its last rank
                   + "QI9\nQ\nZE4\n\n"             // no square, an unknown letter, an empty line
                   + "C\nKE8\nKD5\nPH2\n"          // a second black king; a black pawn may stand on h2
                   + std::string(500, 'B') + "\n"  // a long line without a square
                   + "C\nQD4" + std::string(300, ' ') + "\n" + ".\n"),
              0);
    EXPECT_EQ(slotAt("e1"), WHITE_KING_SLOT);
    EXPECT_EQ(slotAt("e8"), BLACK_KING_SLOT);
    EXPECT_EQ(g.workPosition.board[sq("d4")], 1);
    EXPECT_EQ(g.workPosition.board[sq("d5")], EMPTY);
    EXPECT_EQ(g.workPosition.board[sq("a8")], EMPTY);
    EXPECT_EQ(slotAt("h2"), 31);
    int pieces = 0;
    for (int square = 0; square < 64; ++square) pieces += g.workPosition.board[square] != EMPTY;
    EXPECT_EQ(pieces, 4);
}

TEST_F(EditMode, EditsTheCurrentBoard) {
    // no "#": the initial position is changed; a piece on an occupied square replaces it
    ASSERT_EQ(edit("xe2\nPE4\nQD2\nxh1\nxh5\nc\nNE7", BLACK), 0);
    EXPECT_EQ(g.workPosition.board[sq("e2")], EMPTY);
    // the end hands the slots out afresh, each colour from its own first rank on: the d2 queen
    // finds the queen slot taken and takes the highest free pawn slot, the e-pawn then its left
    // neighbour's
    EXPECT_EQ(slotAt("d2"), 12);
    EXPECT_EQ(g.workPosition.pieceKind[12], QUEEN);
    EXPECT_EQ(slotAt("e4"), 11);
    EXPECT_EQ(g.workPosition.board[sq("h1")], EMPTY);
    EXPECT_EQ(g.workPosition.castleKingside[WHITE], CASTLING_LOST);
    EXPECT_EQ(g.workPosition.castleQueenside[WHITE], CASTLING_POSSIBLE);
    EXPECT_EQ(slotAt("e7"), 28);
    EXPECT_EQ(g.workPosition.pieceKind[28], KNIGHT);
    // the end of input ends the dialogue; the side passed in moves
    EXPECT_EQ(g.sideToMove, BLACK);
    EXPECT_EQ(g.resultState, GAME_ON);
}

TEST_F(EditMode, IllegalResultIsOnlyInTheGameState) {
    EXPECT_EQ(edit("#\nKE1\nQE2\nC\nKE8\n.\n", WHITE), 0x8000);
    EXPECT_EQ(g.resultState, GAME_ILLEGAL_SETUP);
}

TEST_F(EditMode, WithoutBothKingsTheGameStaysAsItWas) {
    play({"e2e4"});
    const GameSnapshot before(g);
    EXPECT_EQ(edit("#\nKE1\nPE2\n.\n"), -2);
    EXPECT_TRUE(GameSnapshot(g) == before);
    EXPECT_EQ(edit("XE8\n.\n"), -2);
    EXPECT_TRUE(GameSnapshot(g) == before);
}

}  // namespace
