/*
 * Checks the two generators, which first play a move of the other side on the given position and
 * then list the replies of the side in their name. Tests set up a placement on the fixture's game,
 * copy its workPosition and pass the copy, because a played move changes the position in place.
 * Results are read from the returned status, from the list as text, where "!" marks a move that
 * leaves the own king attacked, and from the position's fields. squareAttacked and
 * insufficientMaterial are also tested directly, and a last test fills the list with a crowded
 * board.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/move_tables.h"
#include "board_fixture.h"

namespace {

using boardtest::BoardTest;
using boardtest::listText;
using boardtest::mv;
using boardtest::playFor;
using boardtest::setUp;

// A plain substring search: "e1g1" is also found inside "!e1g1", so a test that must tell legal
// from marked moves has to include the blanks around them.
bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// King, queen, rooks and bishops come first in slot order but cannot move yet, so the list opens
// with the knights in slots 6 and 7, followed by the pawns from a to h.
TEST_F(BoardTest, InitialListIsInSlotAndTableOrder) {
    EXPECT_EQ(listText(g.legalMoves),
              "b1c3 b1a3 g1h3 g1f3 a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4");
    Position p = g.workPosition;
    MoveList list;
    EXPECT_EQ(makeAndGenerateWhite(list, NO_MOVE, p), 0);
}

TEST_F(BoardTest, EnPassantOnlyFromTheDoubleStepPlayedInTheCall) {
    ASSERT_EQ(setUp(g, "4k2r/8/8/8/3p4/8/4P3/4K3", WHITE, "k"), 0);
    Position p = g.workPosition;
    MoveList list;
    // When the move is played and the game goes on, the result is that move's own code.
    EXPECT_EQ(makeAndGenerateBlack(list, mv("e2e4"), p), mv("e2e4").code());
    const std::string text = listText(list);
    // The search string spans three neighbouring entries, so it fixes the order too: the pawn's
    // step, its en-passant capture, then castling.
    EXPECT_TRUE(contains(text, "d4d3 d4e3ep e8g8")) << text;
    EXPECT_EQ(pieceOn(p, "e4"), 'P');
    EXPECT_EQ(p.pieceSquare[12], sq("e4"));
    // The word combines the captured slot with the move; EMPTY stands for no capture.
    EXPECT_EQ(p.lastMove, lastMoveWord(EMPTY, mv("e2e4")));

    // The same placement without the advance played offers nothing.
    ASSERT_EQ(setUp(g, "4k2r/8/8/8/3pP3/8/8/4K3", BLACK, "k"), 0);
    // No square name contains a "p", so "ep" can only come from the suffix of an en-passant move.
    EXPECT_FALSE(contains(listText(g.legalMoves), "ep"));

    // A single step next to the pawn, or a double step far from it, offers nothing either.
    ASSERT_EQ(setUp(g, "4k3/8/8/8/8/3p4/4P3/4K3", WHITE), 0);
    p = g.workPosition;
    makeAndGenerateBlack(list, mv("e2e3"), p);
    EXPECT_FALSE(contains(listText(list), "ep"));
}

TEST_F(BoardTest, NoLegalMoveGivesMateOrStalemate) {
    // Fool's mate.
    ASSERT_EQ(setUp(g, "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR", WHITE, "KQkq"), 0);
    Position p = g.workPosition;
    MoveList list;
    EXPECT_EQ(makeAndGenerateWhite(list, NO_MOVE, p), MATED);
    EXPECT_GT(countLegalMoves(list) + static_cast<int>(listText(list).size()), 0);
    EXPECT_EQ(countLegalMoves(list), 0);
    // Illegal moves stay in the list with their mark. A mated side thus has no legal move but a
    // list that is not empty, and an empty list cannot serve as the test for mate.
    EXPECT_FALSE(isListEnd(list[0]));

    ASSERT_EQ(setUp(g, "7k/5Q2/6K1/8/8/8/8/8", BLACK), 0);
    p = g.workPosition;
    EXPECT_EQ(makeAndGenerateBlack(list, NO_MOVE, p), STALEMATE);
    // The king's three steps are listed and marked because the queen on f7 covers them all.
    EXPECT_EQ(listText(list), "!h8h7 !h8g8 !h8g7");
}

TEST_F(BoardTest, CastlingIsRefusedThroughAttackedSquaresButNotB1) {
    // Each black piece on the eighth rank looks down one open file at a single square of White's
    // first rank. The h2 pawn keeps the h1 rook from checking the king on h5, which would make the
    // set-up illegal, as Black is not to move.
    struct Case {
        const char *placement;
        bool kingside, queenside;
    } cases[] = {
        {"8/8/8/7k/8/8/P6P/R3K2R", true, true},     {"5r2/8/8/7k/8/8/P6P/R3K2R", false, true},  // f1
        {"6r1/8/8/7k/8/8/P6P/R3K2R", false, true},                                              // g1
        {"3r4/8/8/7k/8/8/P6P/R3K2R", true, false},                                              // d1
        {"2r5/8/8/7k/8/8/P6P/R3K2R", true, false},                                              // c1
        {"1r6/8/8/7k/8/8/P6P/R3K2R", true, true},                                               // only b1
        {"4r3/8/8/7k/8/8/P6P/R3K2R", false, false},                                             // out of check
        {"8/8/8/7k/8/8/P6P/Rn2K2R", true, false},  // b1 occupied: not generated
    };
    for (const Case &c : cases) {
        ASSERT_EQ(setUp(g, c.placement, WHITE, "KQ"), 0) << c.placement;
        // The blanks at both ends let the first and last entries match " e1g1 " and " !e1c1 " like
        // those in the middle.
        std::string text = " ";
        text += listText(g.legalMoves);
        text += " ";
        EXPECT_TRUE(contains(text, c.kingside ? " e1g1 " : " !e1g1 ")) << c.placement << ": " << text;
        // A piece between king and rook keeps castling out of the list altogether, whereas an
        // attacked square only marks it. This case therefore looks for the move's absence and not
        // for its mark.
        if (std::string(c.placement).find("Rn") != std::string::npos) {
            EXPECT_FALSE(contains(text, "e1c1")) << text;
        } else {
            EXPECT_TRUE(contains(text, c.queenside ? " e1c1 " : " !e1c1 ")) << c.placement << ": " << text;
        }
    }
}

TEST_F(BoardTest, CastlingMovesTheRookAndSettlesBothRights) {
    ASSERT_EQ(setUp(g, "r3k2r/8/8/8/8/8/8/R3K2R", BLACK, "KQkq"), 0);
    Position p = g.workPosition;
    MoveList list;
    // One move word stands for both pieces: playing it has to carry the rook from a8 to d8 as
    // well.
    makeAndGenerateWhite(list, BLACK_CASTLE_QUEENSIDE, p);
    EXPECT_EQ(pieceOn(p, "d8"), 'r');
    EXPECT_EQ(p.pieceSquare[BLACK_A_ROOK], sq("d8"));
    EXPECT_EQ(pieceOn(p, "a8"), '.');
    EXPECT_EQ(p.castleQueenside[BLACK], CASTLED);
    EXPECT_EQ(p.castleKingside[BLACK], CASTLING_LOST);
    // White's rook takes on h8... it cannot, but a rook leaving h1 costs White the king side only.
    makeAndGenerateBlack(list, mv("h1h5"), p);
    EXPECT_EQ(p.castleKingside[WHITE], CASTLING_LOST);
    EXPECT_EQ(p.castleQueenside[WHITE], CASTLING_POSSIBLE);
    // Capturing the a1 rook costs White the queen side.
    Position q = g.workPosition;
    ASSERT_EQ(setUp(g, "r3k2r/8/8/8/8/8/8/R3K2R", BLACK, "KQkq"), 0);
    q = g.workPosition;
    makeAndGenerateWhite(list, mv("a8a1"), q);
    EXPECT_EQ(q.castleQueenside[WHITE], CASTLING_LOST);
    EXPECT_EQ(q.castleKingside[WHITE], CASTLING_POSSIBLE);
    // The same capture takes Black's rook off a8, so both sides lose their queen side in one move.
    EXPECT_EQ(q.castleQueenside[BLACK], CASTLING_LOST);
    EXPECT_EQ(capturedBy(q.lastMove), 2);  // the a1 rook's slot
    // A king move costs both.
    makeAndGenerateWhite(list, NO_MOVE, q);
    Position r = q;
    makeAndGenerateBlack(list, mv("e1d2"), r);
    // White's queen side went with the a1 rook, so only the king side can still show what the king
    // move costs.
    EXPECT_EQ(r.castleKingside[WHITE], CASTLING_LOST);
}

TEST_F(BoardTest, PromotionsComeInFourAndKeepTheSlot) {
    ASSERT_EQ(setUp(g, "r1r4k/1P6/8/8/8/8/8/4K3", WHITE), 0);
    // Promotions come as queen, rook, bishop, knight for each target square, with the step
    // straight ahead before the captures on a8 and c8.
    EXPECT_TRUE(
        contains(listText(g.legalMoves), "b7b8q b7b8r b7b8b b7b8n b7a8q b7a8r b7a8b b7a8n b7c8q b7c8r b7c8b b7c8n"));
    ASSERT_EQ(setUp(g, "rnr4k/1P6/8/8/8/8/8/4K3", WHITE), 0);
    // The knight on b8 blocks the step ahead; the captures to both sides remain.
    EXPECT_FALSE(contains(listText(g.legalMoves), "b7b8"));
    EXPECT_TRUE(contains(listText(g.legalMoves), "b7a8q b7a8r b7a8b b7a8n b7c8q"));

    newGame(g);
    refreshLegalMoves(g);
    Position p = g.workPosition;
    // The seven pieces are counted without the king. nonPawnMaterial starts at 0 so that the value
    // checked later is exactly what the promotion adds.
    p.pieceCount[WHITE] = 7, p.pawnCount[WHITE] = 8, p.nonPawnMaterial[WHITE] = 0;
    // Clear the way for the b-pawn: move it to b7 and empty b8.
    p.board[sq("b2")] = EMPTY, p.board[sq("b7")] = 9, p.pieceSquare[9] = sq("b7");
    // Slot 25 is Black's b-pawn (16 + 8 + 1), whose square slot 9 has just taken. A hand-made
    // change has to keep board and pieceSquare in step.
    p.pieceSquare[25] = -1;
    p.board[sq("b8")] = EMPTY, p.pieceSquare[BLACK_B_KNIGHT] = -1;
    MoveList list;
    // The result can carry the move's code together with status bits, so the test masks out the
    // one bit it means.
    ASSERT_FALSE(makeAndGenerateBlack(list, mv("b7b8q"), p) & ILLEGAL_MOVE);
    // The pawn's slot lives on as the queen: its kind and value change, its number does not.
    EXPECT_EQ(p.board[sq("b8")], 9);
    EXPECT_EQ(pieceOn(p, "b8"), 'Q');
    EXPECT_EQ(p.pieceValue[9], QUEEN_VALUE);
    EXPECT_EQ(p.pawnCount[WHITE], 7);
    EXPECT_EQ(p.pieceCount[WHITE], 8);
    EXPECT_EQ(p.nonPawnMaterial[WHITE], QUEEN_VALUE);
    // The balance was not adjusted for the black pieces removed above, so it started at 0 and
    // shows the promotion's gain alone.
    EXPECT_EQ(p.materialBalance, QUEEN_VALUE - PAWN_VALUE);
    // The new queen attacks as a queen.
    EXPECT_EQ(squareAttacked(p, sq("h8"), WHITE), 0);
    // Black's bishop on c8 is the first piece on the queen's line. Its square counts as attacked,
    // while h8 behind it does not.
    EXPECT_EQ(squareAttacked(p, sq("c8"), WHITE), 1);
}

TEST_F(BoardTest, EnPassantCaptureRemovesThePawnBehind) {
    ASSERT_EQ(setUp(g, "4k3/8/8/8/3p4/8/4P3/4K3", WHITE), 0);
    Position p = g.workPosition;
    MoveList list;
    makeAndGenerateBlack(list, mv("e2e4"), p);
    const int balance = p.materialBalance, pawns = p.pawnCount[WHITE];
    // Continues on the position the first call left, since the capture exists only as a reply to
    // that double step.
    makeAndGenerateWhite(list, mv("d4e3ep"), p);
    EXPECT_EQ(pieceOn(p, "e4"), '.');
    EXPECT_EQ(p.pieceSquare[12], -1);
    EXPECT_EQ(pieceOn(p, "e3"), 'p');
    // The game's own position still shows the board before both moves, so it supplies the
    // capturing pawn's slot.
    EXPECT_EQ(p.board[sq("e3")], g.workPosition.board[sq("d4")]);
    // The target square e3 was empty, so the captured slot has to come from the pawn on e4.
    EXPECT_EQ(capturedBy(p.lastMove), 12);  // the e-pawn's slot
    EXPECT_EQ(p.materialBalance, balance - PAWN_VALUE);
    EXPECT_EQ(p.pawnCount[WHITE], pawns - 1);
}

TEST_F(BoardTest, MoveExposingTheOwnKingIsRefusedAndChangesNothing) {
    // The bishop on e2 is pinned to its king by the rook on e8; leaving the file opens the line.
    ASSERT_EQ(setUp(g, "4r2k/8/8/8/8/8/4B3/4K3", WHITE), 0);
    EXPECT_TRUE(contains(listText(g.legalMoves), "!e2d3"));
    Position p = g.workPosition, before = p;
    MoveList list;
    // A recognisable first entry shows afterwards whether a refused move touched the list.
    list[0] = ScoredMove(Move(12345), 0);
    EXPECT_EQ(makeAndGenerateBlack(list, mv("e2d3"), p), markedIllegal(mv("e2d3")).code());
    // Comparing the bytes of the whole position covers counters and keys too, not just the board.
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
    EXPECT_EQ(list[0], ScoredMove(Move(12345), 0));
    // Without a list only the test is made.
    EXPECT_EQ(makeAndGenerateBlack(nullptr, mv("e1d1"), p), mv("e1d1").code());
    // e1d1 is legal and returns the same code as a played move, so only the unchanged position
    // shows that, given no list, the call does not keep the move.
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
}

TEST_F(BoardTest, AttacksFollowLinesPawnsAndJumps) {
    ASSERT_EQ(setUp(g, "4k3/8/8/3n4/8/2P5/8/R3K2b", WHITE), 0);
    const Position &p = g.workPosition;
    // side is the attacker, not the owner of the square. A pawn attacks diagonally only, so c3
    // covers b4 and d4 but not c4. Lines stop at the first piece: the king on e1 hides g1 from the
    // a1 rook.
    struct Case {
        const char *square;
        int side, attacked;
    } cases[] = {
        {"d1", WHITE, 1}, {"a8", WHITE, 1}, {"b4", WHITE, 1}, {"d4", WHITE, 1}, {"c4", WHITE, 0},
        {"f1", WHITE, 1}, {"g1", WHITE, 0}, {"e3", BLACK, 1}, {"c3", BLACK, 1}, {"b3", BLACK, 0},
        {"g2", BLACK, 1}, {"f3", BLACK, 1}, {"f2", BLACK, 0}, {"d7", BLACK, 1}, {"e1", BLACK, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(squareAttacked(p, sq(c.square), c.side), c.attacked) << c.square << " by " << c.side;
}

TEST_F(BoardTest, InsufficientMaterialNeedsAtMostOneMinorEach) {
    // A lone minor against a bare king is insufficient, and so is one bishop each on squares of
    // the same colour: c1 and f8 are both dark, while c8 is light and leaves the game on. Two
    // knights on one side, or a knight against a minor, also count as enough.
    struct Case {
        const char *placement;
        bool insufficient;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3", true},    {"4k3/8/8/8/8/8/8/4KN2", true},    {"4k3/8/8/8/8/8/8/4KB2", true},
        {"4kb2/8/8/8/8/8/8/4K3", true},   {"4k3/8/8/8/8/8/8/4KR2", false},   {"4k3/8/8/8/8/8/4P3/4K3", false},
        {"4k3/8/8/8/8/8/8/3NKN2", false}, {"4kb2/8/8/8/8/8/8/2B1K3", true},  {"2b1k3/8/8/8/8/8/8/2B1K3", false},
        {"4kn2/8/8/8/8/8/8/4KN2", false}, {"4kn2/8/8/8/8/8/8/2B1K3", false},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(setUp(g, c.placement, WHITE), 0) << c.placement;
        Position p = g.workPosition;
        MoveList list;
        EXPECT_EQ(makeAndGenerateWhite(list, NO_MOVE, p), c.insufficient ? INSUFFICIENT_MATERIAL : 0) << c.placement;
        EXPECT_EQ(insufficientMaterial(p), c.insufficient ? 1 : 0) << c.placement;
    }
}

// Nine queens and every other piece a side: far more moves than ordinary games see, and still inside
// the list. The canary behind the list catches a write past it.
TEST_F(BoardTest, NineQueensASideFitTheList) {
    ASSERT_EQ(setUp(g, "2qQ1brk/q4nbr/4QQnQ/1Q5q/4Q1q1/qN4qQ/RBN2qq1/KRBq1Q1Q", WHITE), 0);
    for (int side : {WHITE, BLACK}) {
        // Members are laid out in the order declared, so the canary lies behind the list and a
        // write past its end changes it.
        struct {
            MoveList list;
            ScoredMove canary[8];
        } guarded;
        for (ScoredMove &c : guarded.canary) c = ScoredMove(Move(0x5A5A), 0x5A5A);
        Position p = g.workPosition;
        const int status = side == WHITE ? makeAndGenerateWhite(guarded.list, NO_MOVE, p)
                                         : makeAndGenerateBlack(guarded.list, NO_MOVE, p);
        ASSERT_FALSE(status & ILLEGAL_MOVE);
        int n = 0;
        while (n < MAX_MOVES && !isListEnd(guarded.list[n])) ++n;
        EXPECT_LT(n, MAX_MOVES);
        // Counts all entries, marked ones included, since those take up room in the list as well.
        EXPECT_GT(n, 110);
        for (ScoredMove c : guarded.canary) EXPECT_EQ(c, ScoredMove(Move(0x5A5A), 0x5A5A));
    }
    EXPECT_EQ(countLegalMoves(g.legalMoves), 122);
    int first = 0;
    while (isMarkedIllegal(g.legalMoves[first])) ++first;
    // Playing a move makes the game build Black's crowded list too, this time in its own storage.
    EXPECT_GE(playMove(g, g.legalMoves[first].move), 0);
    EXPECT_GT(countLegalMoves(g.legalMoves), 0);
}

}  // namespace
