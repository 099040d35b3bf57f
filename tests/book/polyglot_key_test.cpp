// Polyglot keys of positions walked by hand on a game's board, against the published test keys.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/game.h"
#include "book/polyglot_key.h"
#include "notation/fen.h"
#include "support/chess_terms.h"

namespace {

// Just enough board walking for the test lines: plain moves, captures, en passant, lost rights.
struct HandBoard {
    Game g;
    HandBoard() {
        for (int square = 0; square < 64; ++square) g.workPosition.board[square] = EMPTY;
        for (int slot = 0; slot < 32; ++slot) {
            g.workPosition.pieceKind[slot] = InitialKind[slot];
            g.workPosition.pieceSquare[slot] = InitialSquare[slot];
            // The board holds slots and pieceSquare holds squares, so the two arrays point at each
            // other and play() has to change both together.
            g.workPosition.board[InitialSquare[slot]] = slot;
        }
        // A lookup through an empty square, pieceKind[board[s]], then gives -1, which is no
        // piece's kind.
        g.workPosition.pieceKind[EMPTY] = -1;
        g.workPosition.castleKingside[WHITE] = g.workPosition.castleKingside[BLACK] = CASTLING_POSSIBLE;
        g.workPosition.castleQueenside[WHITE] = g.workPosition.castleQueenside[BLACK] = CASTLING_POSSIBLE;
        g.sideToMove = WHITE;
        // 0 stands for no en-passant target, since a1 can never be one.
        g.epSquare = 0;
    }
    // Trusts the move to be legal and reads only its two squares, which is enough because the test
    // lines hold no castling and no promotion.
    void play(const std::string &move) {
        const int from = sq(move.c_str()), to = sq(move.c_str() + 2);
        int slot = g.workPosition.board[from];
        int kind = g.workPosition.pieceKind[slot];
        int side = g.sideToMove;
        bool pawn = kind >= WHITE_PAWN;
        // A pawn that changes file onto an empty square can only be capturing en passant. For b4c3
        // Black's pawn goes from 25 to 18, and the pawn it takes stands on 18 + 8 = 26, c4.
        if (pawn && fileOf(from) != fileOf(to) && g.workPosition.board[to] == EMPTY) {
            int behind = side == WHITE ? to - 8 : to + 8;  // en passant
            g.workPosition.pieceSquare[g.workPosition.board[behind]] = -1;
            g.workPosition.board[behind] = EMPTY;
        }
        // This has to come before the board entry is overwritten, because that entry is what leads
        // to the captured slot. A square of -1 marks a piece as off the board.
        if (g.workPosition.board[to] != EMPTY) g.workPosition.pieceSquare[g.workPosition.board[to]] = -1;
        g.workPosition.board[to] = slot;
        g.workPosition.board[from] = EMPTY;
        g.workPosition.pieceSquare[slot] = to;
        if (kind == KING) g.workPosition.castleKingside[side] = g.workPosition.castleQueenside[side] = CASTLING_LOST;
        // Slots 2 and 18 are the queenside rooks, 3 and 19 the kingside ones. In the last test
        // line a1a3 moves slot 2, so White loses the queenside right and keeps the other.
        if (slot == 2 || slot == 18) g.workPosition.castleQueenside[side] = CASTLING_LOST;
        if (slot == 3 || slot == 19) g.workPosition.castleKingside[side] = CASTLING_LOST;
        g.epSquare = 0;
        if (pawn && (to - from == 16 || from - to == 16)) {
            int enemyPawn = side == WHITE ? BLACK_PAWN : WHITE_PAWN;
            auto enemyAt = [&](int s) {
                return g.workPosition.board[s] != EMPTY &&
                       g.workPosition.pieceKind[g.workPosition.board[s]] == enemyPawn;
            };
            // The target is set only when an enemy pawn stands beside the pawn that has just gone
            // two squares, as the Polyglot key requires. With a white pawn on e5, f7f5 goes from
            // 53 to 37 and gives 37 + 8 = 45, f6; e2e4 from the start leaves 0. The file tests
            // keep to - 1 and to + 1 from wrapping onto a neighbouring rank.
            if ((fileOf(to) > 0 && enemyAt(to - 1)) || (fileOf(to) < 7 && enemyAt(to + 1)))
                g.epSquare = (from < to ? from : to) + 8;
        }
        g.sideToMove = 1 - side;
    }
};

}  // namespace

TEST(PolyglotKey, MatchesThePublishedTestKeys) {
    struct Case {
        const char *moves;
        uint64_t key;
    };
    const Case cases[] = {
        {"", 0x463b96181691fc9cULL},
        {"e2e4", 0x823c9b50fd114196ULL},
        {"e2e4 d7d5", 0x0756b94461c50fb0ULL},
        {"e2e4 d7d5 e4e5", 0x662fafb965db29d4ULL},
        {"e2e4 d7d5 e4e5 f7f5", 0x22a48b5a8e47ff78ULL},
        {"e2e4 d7d5 e4e5 f7f5 e1e2", 0x652a607ca3f242c1ULL},
        {"e2e4 d7d5 e4e5 f7f5 e1e2 e8f7", 0x00fdd303c946bdd9ULL},
        {"a2a4 b7b5 h2h4 b5b4 c2c4", 0x3c8123ea7b067637ULL},
        {"a2a4 b7b5 h2h4 b5b4 c2c4 b4c3 a1a3", 0x5c3f9b829b279560ULL},
    };
    for (const Case &c : cases) {
        // Every line is written from the initial position, so each case needs a fresh board.
        HandBoard hand;
        std::istringstream moves(c.moves);
        for (std::string move; moves >> move;) hand.play(move);
        EXPECT_EQ(polyglotKey(hand.g), c.key) << "after '" << c.moves << "'";
    }
}

// Read high byte first, 0x03 0x1c is 796 = 12 * 64 + 28, and the weight 0x0102 is 258, where the
// opposite byte order would give 513. The four trailing bytes must not reach any checked field.
TEST(PolyglotKey, DecodesBigEndianEntries) {
    const unsigned char bytes[16] = {0x46, 0x3b, 0x96, 0x18, 0x16, 0x91, 0xfc, 0x9c,
                                     0x03, 0x1c, 0x01, 0x02, 9,    9,    9,    9};
    PolyglotEntry entry = decodePolyglotEntry(bytes);
    EXPECT_EQ(entry.key, 0x463b96181691fc9cULL);
    EXPECT_EQ(entry.move, (12 << 6) | 28);  // e2e4: from in bits 6-11, to in bits 0-5
    EXPECT_EQ(entry.weight, 0x0102);
}

TEST(PolyglotKey, TheGameRecordGivesTheSameKeys) {
    // The game's own en-passant target decides the en-passant part of the key.
    struct Case {
        std::vector<Move> moves;
        uint64_t key;
    };
    const Case cases[] = {
        {{}, 0x463b96181691fc9cULL},
        {{mv("e2e4"), mv("d7d5"), mv("e4e5"), mv("f7f5")}, 0x22a48b5a8e47ff78ULL},
        {{mv("e2e4"), mv("d7d5"), mv("e4e5"), mv("f7f5"), mv("e1e2"), mv("e8f7")}, 0x00fdd303c946bdd9ULL},
        {{mv("a2a4"), mv("b7b5"), mv("h2h4"), mv("b5b4"), mv("c2c4")}, 0x3c8123ea7b067637ULL},
        {{mv("a2a4"), mv("b7b5"), mv("h2h4"), mv("b5b4"), mv("c2c4"), mv("b4c3ep"), mv("a1a3")}, 0x5c3f9b829b279560ULL},
    };
    ScopedGame scoped;
    Game &game = scoped.game;
    for (const Case &c : cases) {
        // One game serves all the lines, so it goes back to the start and has its legal moves
        // rebuilt before each of them.
        newGame(game);
        refreshLegalMoves(game);
        for (Move move : c.moves) ASSERT_GE(playMove(game, move), 0);
        EXPECT_EQ(polyglotKey(game), c.key) << c.moves.size() << " moves";
    }
}

TEST(PolyglotKey, BookMovesBecomeTheGamesMoves) {
    ScopedGame scoped;
    Game &game = scoped.game;
    ASSERT_EQ(readFen(game, "r2nk2r/4P3/8/8/8/8/8/R3K2R w KQkq - 0 1"), 0);
    // Packs a move as the book file does: promotion piece from bit 12, from-square in bits 6-11,
    // to-square in bits 0-5. For e7d8 with promotion 1 that is 4096 + 52 * 64 + 59 = 7483.
    auto polyglotMove = [](const char *from, const char *to, int promotion = 0) {
        return (promotion << 12) | (sq(from) << 6) | sq(to);
    };
    // Polyglot writes castling as the king moving onto its own rook, so e1h1 and e1a1 have to
    // become the game's castling moves, while e1f1 stays a plain king step.
    EXPECT_EQ(polyglotMoveToMove(game, polyglotMove("e1", "h1")), WHITE_CASTLE_KINGSIDE);
    EXPECT_EQ(polyglotMoveToMove(game, polyglotMove("e1", "a1")), WHITE_CASTLE_QUEENSIDE);
    EXPECT_EQ(polyglotMoveToMove(game, polyglotMove("e1", "f1")), mv("e1f1"));
    EXPECT_EQ(polyglotMoveToMove(game, polyglotMove("e7", "d8", 1)), mv("e7d8n"));  // exd8=N
    EXPECT_EQ(polyglotMoveToMove(game, polyglotMove("e7", "e8", 4)), NO_MOVE);      // e8 is taken by the king
    EXPECT_EQ(polyglotMoveToMove(game, polyglotMove("e7", "d8")), NO_MOVE);         // a promotion without its piece
    EXPECT_EQ(polyglotMoveToMove(game, polyglotMove("e2", "e4")), NO_MOVE);         // no piece on e2
}
