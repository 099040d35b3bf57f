#include "notation_fixture.h"

namespace {

const char *const START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST_F(NotationTest, StartFenSetsUpTheInitialPosition) {
    play({"e2e4", "c7c5"});
    ASSERT_EQ(readFen(g, START_FEN), 0);
    for (int slot = 0; slot < 32; ++slot) {
        EXPECT_EQ(g.workPosition.pieceSquare[slot], InitialSquare[slot]) << slot;
        EXPECT_EQ(g.workPosition.pieceKind[slot], InitialKind[slot]) << slot;
    }
    EXPECT_EQ(g.workPosition.castleKingside[WHITE], CASTLING_POSSIBLE);
    EXPECT_EQ(g.workPosition.castleQueenside[WHITE], CASTLING_POSSIBLE);
    EXPECT_EQ(g.workPosition.castleKingside[BLACK], CASTLING_POSSIBLE);
    EXPECT_EQ(g.workPosition.castleQueenside[BLACK], CASTLING_POSSIBLE);
    EXPECT_EQ(g.sideToMove, WHITE);
    EXPECT_EQ(g.resultState, GAME_ON);
    EXPECT_EQ(g.currentPly, -1);
    EXPECT_EQ(g.epSquare, 0);
    EXPECT_EQ(countLegalMoves(g.legalMoves), 20);
    EXPECT_EQ(positionText(g), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq -");
}

// Where each piece of a FEN lands: every piece on its initial square takes its initial slot, then
// the others take theirs, each colour read from its own first rank on (file a first).
struct SlotCase {
    const char *fen;
    std::vector<std::pair<const char *, int>> slots;  // square, expected slot
};

TEST_F(NotationTest, PiecesTakeSlotsByTheSlotRules) {
    const SlotCase cases[] = {
        // the h1 rook at home keeps the king-side slot although the f1 rook is read first
        {"4k3/8/8/8/8/8/8/4KR1R w - -", {{"f1", 2}, {"h1", 3}}},
        {"4k3/8/8/8/8/8/5R2/4K2R w - -", {{"f2", 2}, {"h1", 3}}},
        {"4k2r/5r2/8/8/8/8/8/4K3 w - -", {{"f7", 18}, {"h8", 19}}},
        {"4k3/8/8/8/8/8/8/R3K3 w - -", {{"a1", 2}}},
        {"r6r/4k3/8/8/8/8/8/4K3 w - -", {{"a8", 18}, {"h8", 19}}},
        // a second queen goes to the highest free pawn slot
        {"4k3/8/8/8/8/8/8/Q2QK3 w - -", {{"d1", 1}, {"a1", 15}}},
        {"QQ6/8/7k/8/8/8/7P/4K3 w - -", {{"a8", 1}, {"b8", 14}, {"h2", 15}}},
        {"qq2k3/8/8/8/8/8/8/4K3 w - -", {{"a8", 17}, {"b8", 31}}},
        {"4k3/8/8/8/8/8/8/qq2K3 w - -", {{"a1", 17}, {"b1", 31}}},
        // bishops by square colour: White's c1-bishop and Black's f8-bishop are dark-squared
        {"2b1kb2/8/8/8/8/8/8/2B1KB2 w - -", {{"c8", 20}, {"f8", 21}, {"c1", 4}, {"f1", 5}}},
        {"4k3/8/8/8/8/4B3/8/2B1K3 w - -", {{"e3", 5}, {"c1", 4}}},
        {"4k3/8/8/8/8/4B3/8/2BBK3 w - -", {{"e3", 15}, {"c1", 4}, {"d1", 5}}},
        // knights by wing, then the other knight slot
        {"4k3/8/8/8/4N3/8/8/1N2K1N1 w - -", {{"e4", 15}, {"b1", 6}, {"g1", 7}}},
        {"4k3/8/8/8/4N3/8/8/4K1N1 w - -", {{"e4", 6}, {"g1", 7}}},
        {"1n2k1n1/8/8/8/8/8/8/4K3 w - -", {{"b8", 22}, {"g8", 23}}},
        // pawns: own file, then file - 1, file + 1, file - 2, file + 2
        {"4k3/8/8/8/8/P7/P7/4K3 w - -", {{"a3", 9}, {"a2", 8}}},
        {"4k3/8/8/8/3P4/3P4/3P4/4K3 w - -", {{"d4", 12}, {"d3", 10}, {"d2", 11}}},
        {"4k3/8/8/8/3P4/3P4/8/4K3 w - -", {{"d4", 10}, {"d3", 11}}},
        {"4k3/8/3p4/3p4/8/8/8/4K3 w - -", {{"d5", 26}, {"d6", 27}}},
        {"4k3/7p/7p/7p/8/8/8/4K3 w - -", {{"h7", 31}, {"h6", 30}, {"h5", 29}}},
        // when the files close by are taken, the highest free pawn slot: the h3 pawn finds 15, 14
        // and 13 taken and takes 8
        {"4k3/8/8/8/8/7P/1PPPPPPP/4K3 w - -", {{"h3", 8}, {"b2", 9}, {"h2", 15}}},
        {"QQ6/8/7k/8/8/8/1PPPPPPP/4K3 w - -", {{"a8", 1}, {"b8", 8}, {"b2", 9}, {"h2", 15}}},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
         {{"a7", 13},
          {"b5", 9},
          {"c4", 10},
          {"e4", 12},
          {"a2", 8},
          {"d2", 11},
          {"g2", 14},
          {"h2", 15},
          {"a1", 2},
          {"f1", 3},
          {"f3", 7},
          {"h6", 6}}},
        // a white pawn on its first rank is accepted
        {"4k3/8/8/8/8/8/8/P3K3 w - -", {{"a1", 8}}},
    };
    for (const SlotCase &c : cases) {
        ASSERT_EQ(readFen(g, c.fen), 0) << c.fen;
        for (const auto &[square, slot] : c.slots) EXPECT_EQ(slotAt(square), slot) << c.fen << " " << square;
    }
}

TEST_F(NotationTest, ExtraPiecesKeepTheirOwnKind) {
    ASSERT_EQ(readFen(g, "4k3/8/8/8/8/8/8/Q2QK1NN w - -"), 0);
    EXPECT_EQ(pieceOn(g, "d1"), 'Q');
    EXPECT_EQ(slotAt("h1"), 6);
    EXPECT_EQ(pieceOn(g, "h1"), 'N');
    EXPECT_EQ(pieceOn(g, "a1"), 'Q');
}

TEST_F(NotationTest, RefusedFensLeaveTheGameAsItWas) {
    const char *refused[] = {
        // a ninth user of the pawn slots
        "Q3k3/8/8/8/8/8/PPPPPPPP/3QK3 w - -",
        "4k3/pppppppp/8/8/8/8/8/nnn1K3 w - -",
        // a pawn on its own last rank
        "P3k3/8/8/8/8/8/8/4K3 w - -",
        "4k3/8/8/8/8/8/8/p3K3 w - -",
        // a second king, a missing king
        "4k3/8/8/8/8/8/8/3KK3 w - -",
        "8/8/8/8/8/8/8/4K3 w - -",
        "4k3/8/8/8/8/8/8/8 w - -",
        "",
        // no side to move, or none that is known
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR white KQkq - 0 1",
        "4k3/8/4K",
        // a board that is not eight ranks of eight squares
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/7/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/4P4/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP//RNBQKBNR w KQkq - 0 1",
    };
    play({"e2e4", "e7e5", "g1f3"});
    const GameSnapshot before(g);
    for (const char *fen : refused) {
        EXPECT_EQ(readFen(g, fen), -2) << fen;
        EXPECT_TRUE(GameSnapshot(g) == before) << fen;
    }
    // the game goes on from where it was
    EXPECT_EQ(playMove(g, moveOf("b8c6", BLACK)), MOVE_OK);
}

// Castling states after a FEN: White king side, White queen side, Black king side, Black queen side.
struct CastlingCase {
    const char *fen;
    int states[4];
};

TEST_F(NotationTest, CastlingRightsNeedBothThePlacementAndTheField) {
    const CastlingCase cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", {0, 0, 0, 0}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq -", {0, -1, -1, 0}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - -", {-1, -1, -1, -1}},
        // a FEN that ends before the field keeps what the placement grants
        {"r3k2r/8/8/8/8/8/8/R3K2R w", {0, 0, 0, 0}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b  ", {0, 0, 0, 0}},
        // the field grants nothing the placement does not
        {"r3k2r/8/8/8/8/8/8/1R2K2R w KQkq -", {0, -1, 0, 0}},
        // a king away from home without rights has castled on its wing
        {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq -", {1, -1, 0, 0}},
        {"2kr3r/8/8/8/8/8/8/R3K2R w KQkq -", {0, 0, -1, 1}},
        // a rook at home keeps its right beside another rook of its wing, read first or not
        {"r3k2r/8/8/8/8/8/8/R3KR1R w KQkq -", {0, 0, 0, 0}},
        {"4k3/8/8/8/8/8/5R2/4K2R w K - 0 1", {0, -1, 1, -1}},
        {"4k2r/5r2/8/8/8/8/8/4K3 b k - 0 1", {1, -1, 0, -1}},
        {"1nbqk2r/1pppbppp/4pn1r/p7/P7/4PN1R/1PPPBPPP/1NBQK2R w Kk - 2 7", {0, -1, 0, -1}},
        {"rr2k3/8/8/8/8/8/8/R3K3 w Qq -", {-1, 0, -1, 0}},
        // a king at home without rooks counts as castled on the king side; the field keeps that
        {"4k3/8/8/8/8/8/8/4K3 w - -", {1, -1, 1, -1}},
    };
    for (const CastlingCase &c : cases) {
        ASSERT_EQ(readFen(g, c.fen), 0) << c.fen;
        EXPECT_EQ(g.workPosition.castleKingside[WHITE], c.states[0]) << c.fen;
        EXPECT_EQ(g.workPosition.castleQueenside[WHITE], c.states[1]) << c.fen;
        EXPECT_EQ(g.workPosition.castleKingside[BLACK], c.states[2]) << c.fen;
        EXPECT_EQ(g.workPosition.castleQueenside[BLACK], c.states[3]) << c.fen;
    }
}

TEST_F(NotationTest, CastlingMovesFollowTheField) {
    ASSERT_EQ(readFen(g, "r3k2r/8/8/8/8/8/8/R3K2R w - -"), 0);
    EXPECT_FALSE(hasLegal(WHITE_CASTLE_KINGSIDE));
    EXPECT_EQ(playMove(g, WHITE_CASTLE_KINGSIDE), MOVE_NOT_LEGAL);
    ASSERT_EQ(readFen(g, "r3k2r/8/8/8/8/8/8/R3K2R w Q -"), 0);
    EXPECT_FALSE(hasLegal(WHITE_CASTLE_KINGSIDE));
    EXPECT_TRUE(hasLegal(WHITE_CASTLE_QUEENSIDE));
}

TEST_F(NotationTest, EnPassantFieldAddsTheCapture) {
    ASSERT_EQ(readFen(g, "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3"), 0);
    EXPECT_TRUE(hasLegal(makeMove(sq("d4"), sq("e3"), MOVE_EN_PASSANT)));
    EXPECT_EQ(g.epSquare, sq("e3"));
    EXPECT_EQ(positionText(g), "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR/ b KQkq e3");
    EXPECT_EQ(playMove(g, moveOf("d4e3", BLACK)), MOVE_OK);
    EXPECT_EQ(pieceOn(g, "e4"), '.');
}

TEST_F(NotationTest, EnPassantAsTheOnlyMoveIsNotStalemate) {
    // without the capture Black would be stalemated
    ASSERT_EQ(readFen(g, "7k/5Q2/8/8/3Pp3/4P3/8/K7 b - d3 0 1"), 0);
    EXPECT_EQ(g.resultState, GAME_ON);
    EXPECT_EQ(countLegalMoves(g.legalMoves), 1);
    EXPECT_EQ(playMove(g, moveOf("e4d3", BLACK)), MOVE_OK);
}

TEST_F(NotationTest, EnPassantFieldWithoutACaptureIsIgnored) {
    const char *fens[] = {
        "4k3/8/8/8/4P3/8/8/4K3 b - e3",   // no black pawn beside e4
        "4k3/8/8/8/3p4/8/8/4K3 b - e3",   // no white pawn on e4
        "4k3/8/8/8/3pP3/8/8/4K3 w - e3",  // White to move cannot have just moved
        "4k3/8/8/8/3pP3/8/8/4K3 b - e6",  // a square of the wrong rank
        "4k3/8/8/8/3pP3/8/8/4K3 b - z3",
    };
    for (const char *fen : fens) {
        ASSERT_EQ(readFen(g, fen), 0) << fen;
        EXPECT_EQ(g.epSquare, 0) << fen;
        for (int i = 0; !isListEnd(g.legalMoves[i]); ++i)
            EXPECT_NE(moveKind(g.legalMoves[i].move), MOVE_EN_PASSANT) << fen;
    }
}

TEST_F(NotationTest, SideNotToMoveInCheckIsIllegal) {
    EXPECT_EQ(readFen(g, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1"), 0);
    EXPECT_EQ(readFen(g, "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1"), 0x8000);
    EXPECT_EQ(g.resultState, GAME_ILLEGAL_SETUP);
    EXPECT_EQ(readFen(g, START_FEN), 0);
    EXPECT_EQ(g.resultState, GAME_ON);
}

// The position text closes its last rank with a "/" too; read back, it gives the same position.
TEST_F(NotationTest, PositionTextReadsBackAsAFen) {
    play({"e2e4", "c7c5", "e4e5", "d7d5"});
    const std::string text = positionText(g);
    ASSERT_EQ(readFen(g, text.c_str()), 0) << text;
    EXPECT_EQ(positionText(g), text);
}

TEST_F(NotationTest, IllegalPositionRefusedOnRequestLeavesTheGameAsItWas) {
    play({"e2e4"});
    const GameSnapshot before(g);
    EXPECT_EQ(readFen(g, "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", IllegalPosition::Refuse), 0x8000);
    EXPECT_TRUE(GameSnapshot(g) == before);
    EXPECT_EQ(readFen(g, "4k3/8/8/8/8/8/8/4R1K1 b - - 0 1", IllegalPosition::Refuse), 0);
    EXPECT_EQ(g.resultState, GAME_ON);
}

TEST_F(NotationTest, FenInsidePgnTagAndWithLeadingBlanks) {
    ASSERT_EQ(readFen(g, " \"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\"]"), 0);
    EXPECT_EQ(positionText(g), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b KQkq -");
    ASSERT_EQ(readFen(g, "4k3/8/8/3pP3/8/8/8/4K3 w - d6\r\n"), 0);
    EXPECT_EQ(g.epSquare, sq("d6"));
    ASSERT_EQ(readFen(g, "\t 4k3/8/8/8/8/8/8/R3K2R W KQ"), 0);
    EXPECT_EQ(g.sideToMove, WHITE);
    EXPECT_EQ(g.workPosition.castleKingside[WHITE], CASTLING_POSSIBLE);
}

// Reading a FEN and writing the position text gives back the FEN's first four fields.
TEST_F(NotationTest, PositionTextRoundTrips) {
    const char *fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
        "4k3/8/8/3pP3/8/8/8/4K3 w - d6",
    };
    for (const char *fen : fens) {
        ASSERT_GE(readFen(g, fen), 0) << fen;
        const std::string text = fen;
        const std::size_t blank = text.find(' ');
        EXPECT_EQ(positionText(g), text.substr(0, blank) + "/" + text.substr(blank));
    }
}

TEST_F(NotationTest, PositionTextAfterMoves) {
    play({"e2e4", "d7d5", "e4e5", "f7f5"});
    EXPECT_EQ(positionText(g), "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR/ w KQkq f6");
    play({"e1e2", "e8f7"});
    EXPECT_EQ(positionText(g), "rnbq1bnr/ppp1pkpp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR/ w - -");
}

TEST_F(NotationTest, PositionFileSetsUpThePieces) {
    const std::string name = writeTemp(
        "white pieces follow\n"
        "RE1\n"
        "th1\n"
        "ta1\n"
        "pe2\n"
        "\n"
        "n\n"
        "re8\n"
        "dd4\n"
        "td4\n"  // replaces the queen
        "pe7\n" +
        std::string(300, 'x') + "\n");
    ASSERT_EQ(readPositionFile(g, name.c_str()), 0);
    EXPECT_EQ(slotAt("e1"), WHITE_KING_SLOT);
    EXPECT_EQ(slotAt("h1"), 3);
    EXPECT_EQ(slotAt("a1"), 2);
    EXPECT_EQ(slotAt("e2"), 12);
    EXPECT_EQ(slotAt("e8"), BLACK_KING_SLOT);
    EXPECT_EQ(slotAt("d4"), 18);
    EXPECT_EQ(pieceOn(g, "d4"), 'r');
    EXPECT_EQ(g.workPosition.pieceSquare[BLACK_QUEEN], -1);
    EXPECT_EQ(slotAt("e7"), 28);
    EXPECT_EQ(g.workPosition.castleKingside[WHITE], CASTLING_POSSIBLE);
    EXPECT_EQ(g.workPosition.castleQueenside[WHITE], CASTLING_POSSIBLE);
    // the last colour named has just moved
    EXPECT_EQ(g.sideToMove, WHITE);
    EXPECT_EQ(g.resultState, GAME_ON);

    ASSERT_EQ(readPositionFile(g, writeTemp("re1\nn\nre8\nb\n").c_str()), 0);
    EXPECT_EQ(g.sideToMove, BLACK);
    ASSERT_EQ(readPositionFile(g, writeTemp("re1\nn\nrd2\nb\n").c_str()), 0);
    EXPECT_EQ(g.resultState, GAME_ILLEGAL_SETUP);
}

TEST_F(NotationTest, RefusedPositionFilesLeaveTheGameAsItWas) {
    play({"d2d4"});
    const GameSnapshot before(g);
    EXPECT_EQ(readPositionFile(g, "/nonexistent/dir/position.txt"), -1);
    const char *refused[] = {
        "re1\nn\nre8\npi9\n",                                               // a square outside the board
        "re1\nn\nre8\np\n",                                                 // no square at all
        "re1\nre2\nn\nre8\n",                                               // a second king
        "re1\nn\npe1\nre8\n",                                               // a black pawn on its last rank
        "re1\ndd1\npa2\npb2\npc2\npd2\npe2\npf2\npg2\nph2\ndd3\nn\nre8\n",  // a ninth pawn-slot user
        "re1\n",                                                            // no black king
    };
    for (const char *text : refused) {
        EXPECT_EQ(readPositionFile(g, writeTemp(text).c_str()), -2) << text;
        EXPECT_TRUE(GameSnapshot(g) == before) << text;
    }
}

}  // namespace
