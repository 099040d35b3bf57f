/*
 * Checks the ways between moves and text: coordinate and castling text read into a move, a move
 * written as coordinates, and a move written in algebraic notation. Reading and coordinate writing
 * need no position, so those tests are tables of texts and moves alone. The algebraic tests run on
 * the fixture's game, because that notation depends on the legal list and the board. A case there
 * sets its position up and plays the moves that lead to it before the move under test is written.
 */
#include "notation_fixture.h"

namespace {

struct ParseCase {
    const char *text;
    int side;
    Move expected;
};

TEST(MoveText, ParsesCoordinateAndCastlingText) {
    // Written as a number to pin the encoding itself: the low six bits hold the from square and
    // the next six the to square. 0x070C is 28 * 64 + 12, which is e4 and e2 counted from a1 = 0.
    const Move e2e4 = Move(0x070C);
    // Kept as a plain code so that the rows below can or a promotion flag into it.
    const int e7e8 = makeMove(sq("e7"), sq("e8")).code();
    // The parser sees no board, so e7e8 without a known piece letter is still a move, only without
    // a promotion. Each piece has two accepted letters (Q or D, R or T, B or F, N or C), with or
    // without "=". Castling text names no squares, so the side decides between the white and the
    // black move, and O and 0 may not be mixed.
    const ParseCase cases[] = {
        {"e2e4", WHITE, e2e4},
        {"E2E4", WHITE, e2e4},
        {"e2e4 ", WHITE, e2e4},
        {"e2e4+", WHITE, e2e4},
        {"e2e9", WHITE, NO_MOVE},
        {"i2e4", WHITE, NO_MOVE},
        {"e2i4", WHITE, NO_MOVE},
        {"e0e4", WHITE, NO_MOVE},
        {"e2e", WHITE, NO_MOVE},
        {"", WHITE, NO_MOVE},
        {"nf3", WHITE, NO_MOVE},
        {"Nbd2", WHITE, NO_MOVE},
        {"e7e8q", WHITE, Move(e7e8 | MOVE_PROMOTE_QUEEN)},
        {"e7e8=Q", WHITE, Move(e7e8 | MOVE_PROMOTE_QUEEN)},
        {"E7E8D", WHITE, Move(e7e8 | MOVE_PROMOTE_QUEEN)},
        {"e7e8r", WHITE, Move(e7e8 | MOVE_PROMOTE_ROOK)},
        {"e7e8t", WHITE, Move(e7e8 | MOVE_PROMOTE_ROOK)},
        {"e7e8b", WHITE, Move(e7e8 | MOVE_PROMOTE_BISHOP)},
        {"e7e8=F", WHITE, Move(e7e8 | MOVE_PROMOTE_BISHOP)},
        {"e7e8n", WHITE, Move(e7e8 | MOVE_PROMOTE_KNIGHT)},
        {"e7e8c", WHITE, Move(e7e8 | MOVE_PROMOTE_KNIGHT)},
        {"e7e8", WHITE, Move(e7e8)},
        {"e7e8k", WHITE, Move(e7e8)},
        {"e7e8=", WHITE, Move(e7e8)},
        {"e7e8=x", WHITE, Move(e7e8)},
        {"e5d6ep", WHITE, makeMove(sq("e5"), sq("d6"), MOVE_EN_PASSANT)},
        {"e5d6e", WHITE, makeMove(sq("e5"), sq("d6"))},
        {"O-O", BLACK, BLACK_CASTLE_KINGSIDE},
        {"o-o", WHITE, WHITE_CASTLE_KINGSIDE},
        {"0-0", WHITE, WHITE_CASTLE_KINGSIDE},
        {"O-O+", WHITE, WHITE_CASTLE_KINGSIDE},
        {"0-0-0", WHITE, WHITE_CASTLE_QUEENSIDE},
        {"O-O-O", BLACK, BLACK_CASTLE_QUEENSIDE},
        {"O-O-O#", WHITE, WHITE_CASTLE_QUEENSIDE},
        {"O-0", WHITE, NO_MOVE},
        {"0-O-0", WHITE, NO_MOVE},
        {"O-", WHITE, NO_MOVE},
        {"O", WHITE, NO_MOVE},
    };
    for (const ParseCase &c : cases) EXPECT_EQ(moveOf(c.text, c.side), c.expected) << '"' << c.text << '"';
}

TEST(MoveText, ParsingUpperCasesTheText) {
    // An array, since the text is changed in place. The upper-casing goes on to the end of the
    // text, past the five characters that make the move.
    char text[] = "e7e8q and more";
    parseMoveText(text, WHITE);
    EXPECT_STREQ(text, "E7E8Q AND MORE");
}

TEST(MoveText, FormatsCoordinates) {
    // Castling is written as the king's own step, and en passant gets no "ep", so this text alone
    // does not tell it from a plain e5d6.
    const std::pair<Move, const char *> cases[] = {
        {Move(0x070C), "e2e4"},
        {makeMove(sq("a7"), sq("b8"), MOVE_PROMOTE_QUEEN), "a7b8Q"},
        {makeMove(sq("e2"), sq("e1"), MOVE_PROMOTE_ROOK), "e2e1R"},
        {makeMove(sq("h7"), sq("h8"), MOVE_PROMOTE_BISHOP), "h7h8B"},
        {makeMove(sq("h7"), sq("g8"), MOVE_PROMOTE_KNIGHT), "h7g8N"},
        {WHITE_CASTLE_KINGSIDE, "e1g1"},
        {BLACK_CASTLE_QUEENSIDE, "e8c8"},
        {makeMove(sq("e5"), sq("d6"), MOVE_EN_PASSANT), "e5d6"},
        {makeMove(sq("h8"), sq("a1")), "h8a1"},
    };
    for (const auto &[move, expected] : cases) {
        // Room for the longest text, "a7b8Q", and its ending 0. The x filling exposes a missing
        // ending: four characters written without it would read "e2e4x".
        char out[6] = "xxxxx";
        formatMoveCoord(move, out);
        EXPECT_STREQ(out, expected);
    }
}

// An expected text ends with the space that follows a written move; an empty one means that
// nothing is appended.
struct SanCase {
    const char *fen;
    std::vector<const char *> moves;  // played before the move written
    const char *move;
    const char *expected;
};

TEST_F(NotationTest, WritesStandardAlgebraicNotation) {
    const char *start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const char *castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    const SanCase cases[] = {
        {start, {}, "g1f3", "Nf3 "},
        {start, {}, "e2e4", "e4 "},
        {start, {"e2e4", "d7d5"}, "e4d5", "exd5 "},
        {start, {"e2e4", "d7d5"}, "e1e3", ""},  // not in the list
        {start, {}, "e3e4", ""},                // nothing on the from square
        // a pawn capture is never disambiguated
        {"4k3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1", {}, "e4d5", "exd5 "},
        // two knights reach d2: the file tells them apart
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", {}, "b1d2", "Nbd2 "},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", {}, "f3d2", "Nfd2 "},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", {}, "f3e5", "Ne5 "},
        // two rooks on one file: the rank
        {"7k/8/8/8/8/4R3/8/K3R3 w - - 0 1", {}, "e1e2", "R1e2 "},
        {"7k/8/8/8/8/4R3/8/K3R3 w - - 0 1", {}, "e3e2", "R3e2 "},
        {"7k/8/8/8/8/4R3/8/K3R3 w - - 0 1", {}, "e3e8", "Re8 "},
        // the f3 knight is pinned against the king: no disambiguation
        {"4k3/8/8/3b4/8/5N2/8/1N5K w - - 0 1", {}, "b1d2", "Nd2 "},
        {"4k3/8/8/3b4/8/5N2/8/1N5K w - - 0 1", {}, "h1g1", "Kg1 "},
        {"4k3/8/8/3b4/8/5N2/8/1N4K1 b - - 0 1", {}, "d5f3", "Bxf3 "},
        // en passant is a capture although the to square is empty
        {start, {"e2e4", "a7a6", "e4e5", "d7d5"}, "e5d6", "exd6 "},
        {start, {"e2e4", "a7a6", "e4e5", "d7d5"}, "e5d6ep", "exd6 "},
        // promotions need their piece
        {"7k/P7/8/8/8/8/8/4K3 w - - 0 1", {}, "a7a8q", "a8=Q "},
        {"7k/P7/8/8/8/8/8/4K3 w - - 0 1", {}, "a7a8n", "a8=N "},
        {"7k/P7/8/8/8/8/8/4K3 w - - 0 1", {}, "a7a8", ""},
        {"1r5k/P7/8/8/8/8/8/4K3 w - - 0 1", {}, "a7b8r", "axb8=R "},
        {"7k/8/8/8/8/8/p7/4K3 b - - 0 1", {}, "a2a1b", "a1=B "},
        {castles, {}, "e1g1", "O-O "},
        {castles, {}, "e1c1", "O-O-O "},
        {castles, {"a1a2"}, "e8c8", "O-O-O "},
        {castles, {"a1a2"}, "O-O", "O-O "},
        {castles, {}, "a1d1", "Rd1 "},
        {castles, {}, "h1h8", "Rxh8 "},
    };
    for (const SanCase &c : cases) {
        setUp(c.fen, c.moves);
        std::string out = "1. ";
        // The side to move is passed because a row may say "O-O": after a1a2 it must become
        // Black's castling. The position must be the one before the move, with its own legal list.
        appendSan(out, moveOf(c.move, g.sideToMove), g.legalMoves, g.workPosition);
        // The "1. " put in first shows that the text is appended and that a refused move leaves
        // what was there.
        EXPECT_EQ(out, std::string("1. ") + c.expected) << c.fen << " " << c.move;
    }
}

TEST_F(NotationTest, SanIntoACharBufferIsCutToItsCapacity) {
    // The capacity counts the whole buffer, including the text already there and the ending 0.
    // Here 4 + 3 characters and the 0 fill all 8 bytes, so only the trailing space is lost.
    char out[8] = "12. ";
    appendSan(out, sizeof out, moveOf("g1f3"), g.legalMoves, g.workPosition);
    EXPECT_STREQ(out, "12. Nf3");
    // Three characters and the 0 leave room for two more, so the move itself is cut to "Nf".
    char full[6] = "abc";
    appendSan(full, sizeof full, moveOf("g1f3"), g.legalMoves, g.workPosition);
    EXPECT_STREQ(full, "abcNf");
}

}  // namespace
