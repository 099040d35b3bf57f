// Chess960: the rules generator's leaf counts against Stockfish's and the published table, the
// castling field in both of its notations, and castling with king and rook on unusual files.
#include <string>
#include <vector>

#include "board/chess960_start.h"
#include "board/perft.h"
#include "notation_fixture.h"
#include "support/data_files.h"

namespace {

class Chess960Test : public NotationTest {
protected:
    void SetUp() override {
        NotationTest::SetUp();
        g.castlingRooks.chess960 = true;
    }
    // The move a UCI_Chess960 text names, played; false when it is refused.
    bool playText(const std::string &text) {
        std::string buffer = text;
        const Move move = parseGameMove(buffer.data(), g);
        return move != NO_MOVE && playMove(g, move) >= 0;
    }
    std::string fenFields() { return positionText(g); }
};

// The suite counts every published depth up to a few million leaves; scripts/perft-long.sh the rest.
constexpr uint64_t SUITE_LEAF_LIMIT = 5000000;

TEST_F(Chess960Test, PerftOfTheStartPositionsMatchesStockfish) {
    const std::vector<PerftCase> cases = readPerftFile("perft-chess960-starts.txt");
    ASSERT_EQ(cases.size(), static_cast<size_t>(CHESS960_POSITIONS));
    for (const PerftCase &c : cases) {
        ASSERT_EQ(readFen(g, c.fen.c_str()), 0) << c.fen;
        ASSERT_EQ(c.counts.size(), 4u);
        EXPECT_EQ(countLeavesBulk(g.legalMoves, g.workPosition, g.sideToMove, 4), c.counts[3]) << c.fen;
    }
}

TEST_F(Chess960Test, PerftOfThePublishedPositionsMatchesTheTable) {
    const std::vector<PerftCase> cases = readPerftFile("perft-chess960-public.txt");
    ASSERT_EQ(cases.size(), 13u);
    for (const PerftCase &c : cases) {
        ASSERT_EQ(readFen(g, c.fen.c_str()), 0) << c.fen;
        for (size_t d = 1; d <= c.counts.size() && c.counts[d - 1] <= SUITE_LEAF_LIMIT; ++d)
            EXPECT_EQ(countLeavesBulk(g.legalMoves, g.workPosition, g.sideToMove, static_cast<int>(d)), c.counts[d - 1])
                << c.fen << " depth " << d;
    }
}

// X-FEN's KQkq means the outermost rook, its file letter an inner one; Shredder-FEN always names
// files. Either is read, and both are written back.
TEST_F(Chess960Test, CastlingFieldsAreReadAndWrittenInBothNotations) {
    const struct {
        const char *fen, *xfen, *shredder;
    } cases[] = {
        {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", "KQkq", "HFhf"},
        {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9", "KQkq", "HFhf"},
        {"rknqbbr1/p1pp1pp1/1p4n1/4p2p/4P1P1/6RB/PPPP1P1P/RKNQB2N w Aga - 0 9", "Qkq", "Aga"},
        // Two rooks on the king's wing: the inner one keeps its file letter in X-FEN too.
        {"4k3/8/8/8/8/8/8/1K3RR1 w F - 0 1", "F", "F"},
        {"4k3/8/8/8/8/8/8/1K3RR1 w G - 0 1", "K", "G"},
        {"4k3/8/8/8/8/8/8/1K3RR1 w K - 0 1", "K", "G"},
        {"rr2k3/8/8/8/8/8/8/4K3 w b - 0 1", "b", "b"},
        {"rr2k3/8/8/8/8/8/8/4K3 w q - 0 1", "q", "a"},
        // A letter with no rook of its side on that file, or a king off its rank, names nothing.
        {"4k3/8/8/8/8/8/4K3/R6R w HA - 0 1", "-", "-"},
        {"4k3/8/8/8/8/8/8/R3K3 w H - 0 1", "-", "-"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(readFen(g, c.fen), 0) << c.fen;
        EXPECT_EQ(castlingField(g, CastlingField::XFen), c.xfen) << c.fen;
        EXPECT_EQ(castlingField(g, CastlingField::Shredder), c.shredder) << c.fen;
    }
    // A king on g1 without rights may stand where it started: it is not taken to have castled (the
    // evaluation rewards a castled king).
    ASSERT_EQ(readFen(g, "4k3/8/8/8/8/8/8/6K1 w - - 0 1"), 0);
    EXPECT_EQ(g.workPosition.castleKingside[WHITE], CASTLING_LOST);
    // Without Chess960 the field keeps its standard meaning, and the standard game writes KQkq.
    g.castlingRooks.chess960 = false;
    ASSERT_EQ(readFen(g, "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9"), 0);
    EXPECT_EQ(castlingField(g, CastlingField::Standard), "-");
    ASSERT_EQ(readFen(g, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 0);
    EXPECT_EQ(fenFields(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq -");
}

// Each castling played from its text, the position after it, and the take-back's return.
TEST_F(Chess960Test, CastlingMovesKingAndRookFromAnyFiles) {
    const struct {
        const char *label, *fen, *move, *after;
    } cases[] = {
        {"the king does not move", "4k3/8/8/8/8/8/8/6KR w K - 0 1", "g1h1", "4k3/8/8/8/8/8/8/5RK1/ b - -"},
        {"the rook does not move", "4k3/8/8/8/8/8/8/4KR2 w K - 0 1", "e1f1", "4k3/8/8/8/8/8/8/5RK1/ b - -"},
        {"king and rook trade squares", "4k3/8/8/8/8/8/8/2RK4 w Q - 0 1", "d1c1", "4k3/8/8/8/8/8/8/2KR4/ b - -"},
        {"the king passes the rook's square", "4k3/8/8/8/8/8/8/1KR5 w K - 0 1", "b1c1", "4k3/8/8/8/8/8/8/5RK1/ b - -"},
        {"the rook passes the king's square", "4k3/8/8/8/8/8/8/RK6 w Q - 0 1", "b1a1", "4k3/8/8/8/8/8/8/2KR4/ b - -"},
        {"O-O-O", "1r2k1r1/8/8/8/8/8/8/4K3 b kq - 0 1", "O-O-O", "2kr2r1/8/8/8/8/8/8/4K3/ w - -"},
        {"the usual start, written e1h1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "e1h1",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/R4RK1/ b kq -"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(readFen(g, c.fen), 0) << c.label;
        const std::string before = fenFields();
        ASSERT_TRUE(playText(c.move)) << c.label;
        EXPECT_EQ(fenFields(), c.after) << c.label;
        ASSERT_EQ(takeBack(g), 0) << c.label;
        EXPECT_EQ(fenFields(), before) << c.label;
        EXPECT_TRUE(playText(c.move)) << c.label << ": the castling is listed again after the take-back";
    }
}

// Where the king stands, crosses or lands attacked, or something stands in the way, castling is
// refused; the same squares are judged before the move, not after the rook has moved to shield them.
TEST_F(Chess960Test, CastlingIsRefusedThroughAttackOrObstruction) {
    const struct {
        const char *label, *fen, *move;
    } cases[] = {
        {"the king in check, which the rook would block", "4k3/8/8/8/8/8/8/4q1KR w K - 0 1", "g1h1"},
        {"the square the king crosses attacked", "4k3/8/8/8/8/8/3r4/1K5R w K - 0 1", "b1h1"},
        {"the target attacked once the rook has left", "4k3/8/8/8/8/8/8/rRK5 w Q - 0 1", "c1b1"},
        {"a piece on the rook's target", "4k3/8/8/8/8/8/8/RK1N4 w Q - 0 1", "b1a1"},
        {"a piece between the rook and its target", "4k3/8/8/8/8/8/8/RN1K4 w Q - 0 1", "d1a1"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(readFen(g, c.fen), 0) << c.label;
        EXPECT_FALSE(playText(c.move)) << c.label;
    }
}

// A rook that has moved gives its right up for good, though it comes back to its square.
TEST_F(Chess960Test, ARookThatLeftAndCameBackCastlesNoMore) {
    ASSERT_EQ(readFen(g, "1r2k1r1/8/8/8/8/8/8/1R2K1R1 w KQkq - 0 1"), 0);
    for (const char *move : {"g1g2", "g8g7", "g2g1", "g7g8"}) ASSERT_TRUE(playText(move)) << move;
    EXPECT_EQ(castlingField(g, CastlingField::Shredder), "Bb");
    EXPECT_FALSE(playText("e1g1"));
    EXPECT_TRUE(playText("e1b1"));
    EXPECT_EQ(fenFields(), "1r2k1r1/8/8/8/8/8/8/2KR2R1/ b q -");
    EXPECT_FALSE(playText("e8g8"));
    EXPECT_FALSE(playText("e8b8")) << "d8, which the king crosses, is attacked from d1";
}

}  // namespace
