// Small helpers for the board tests: set-ups from a FEN board field without the notation code,
// move codes from coordinates, list text and a perft counter over the rules generator.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "board/draw_rules.h"
#include "board/game.h"
#include "board/move_generator.h"
#include "board/perft.h"
#include "support/chess_terms.h"

namespace boardtest {

using ::mv;
using ::sq;
using ::squareName;

inline std::string moveName(Move move) {
    std::string text = squareName(moveFrom(move)) + squareName(moveTo(move));
    switch (moveKind(move)) {
        case MOVE_PROMOTE_QUEEN:
            return text + "q";
        case MOVE_PROMOTE_ROOK:
            return text + "r";
        case MOVE_PROMOTE_BISHOP:
            return text + "b";
        case MOVE_PROMOTE_KNIGHT:
            return text + "n";
        case MOVE_EN_PASSANT:
            return text + "ep";
        default:
            return text;
    }
}

// The list as text, illegal entries prefixed with "!".
inline std::string listText(const ScoredMove *list) {
    std::string text;
    for (; !isListEnd(*list); ++list) {
        if (!text.empty()) text += ' ';
        if (isMarkedIllegal(*list)) text += '!';
        text += moveName(unmarkedMove(*list));
    }
    return text;
}

// Places a FEN board field on the game and finishes the set-up. Slots: kings 0/16; other pieces their
// home slots while free (rooks and knights by wing), then the highest free pawn slot; pawns their
// file's slot, then the highest free pawn slot. Castling letters "KQkq" grant those rights ("-" none);
// the caller keeps them consistent with where kings and rooks stand. Values are the kinds' values.
inline int setUp(Game &g, const std::string &placement, int side, const std::string &castling = "-") {
    for (int &s : g.workPosition.board) s = EMPTY;
    for (int slot = 0; slot < 32; ++slot) {
        g.workPosition.pieceSquare[slot] = -1;
        g.workPosition.pieceKind[slot] = 0;
        g.workPosition.pieceValue[slot] = 0;
    }
    auto freeSlot = [&](int base, int kind, int square) {
        const int rookWing = fileOf(square) >= 4 ? 3 : 2, knightWing = fileOf(square) >= 4 ? 7 : 6;
        int candidates[4] = {-1, -1, -1, -1};
        switch (kind) {
            case KING:
                candidates[0] = 0;
                break;
            case QUEEN:
                candidates[0] = 1;
                break;
            case ROOK:
                candidates[0] = rookWing;
                candidates[1] = 5 - rookWing;
                break;
            case BISHOP:
                candidates[0] = 4;
                candidates[1] = 5;
                break;
            case KNIGHT:
                candidates[0] = knightWing;
                candidates[1] = 13 - knightWing;
                break;
            default:
                candidates[0] = 8 + fileOf(square);
                break;
        }
        for (int c : candidates)
            if (c >= 0 && g.workPosition.pieceSquare[base + c] < 0) return base + c;
        if (kind == KING) return -1;
        for (int s = 15; s >= 8; --s)
            if (g.workPosition.pieceSquare[base + s] < 0) return base + s;
        return -1;
    };
    int rank = 7, file = 0;
    for (char c : placement) {
        if (c == '/') {
            --rank;
            file = 0;
            continue;
        }
        if (c >= '1' && c <= '8') {
            file += c - '0';
            continue;
        }
        const int side_ = (c >= 'A' && c <= 'Z') ? WHITE : BLACK;
        const char upper = static_cast<char>(side_ == WHITE ? c : c - 'a' + 'A');
        const int kind = std::string("KQRBNP").find(upper);
        const int pieceKind = kind == 5 ? (side_ == WHITE ? WHITE_PAWN : BLACK_PAWN) : kind;
        const int square = rank * 8 + file++;
        const int slot = freeSlot(side_ == WHITE ? 0 : 16, pieceKind, square);
        if (slot < 0) return -2;
        g.workPosition.pieceSquare[slot] = square;
        g.workPosition.pieceKind[slot] = pieceKind;
        g.workPosition.pieceValue[slot] = KindValue[pieceKind];
    }
    g.workPosition.castleKingside[WHITE] = castling.find('K') != std::string::npos ? CASTLING_POSSIBLE : CASTLING_LOST;
    g.workPosition.castleQueenside[WHITE] = castling.find('Q') != std::string::npos ? CASTLING_POSSIBLE : CASTLING_LOST;
    g.workPosition.castleKingside[BLACK] = castling.find('k') != std::string::npos ? CASTLING_POSSIBLE : CASTLING_LOST;
    g.workPosition.castleQueenside[BLACK] = castling.find('q') != std::string::npos ? CASTLING_POSSIBLE : CASTLING_LOST;
    return finishSetup(g, side);
}

// A standard FEN's first three fields: board, side, castling.
inline int setUpFen(Game &g, const std::string &fen) {
    const size_t a = fen.find(' '), b = fen.find(' ', a + 1), c = fen.find(' ', b + 1);
    return setUp(g, fen.substr(0, a), fen[a + 1] == 'w' ? WHITE : BLACK, fen.substr(b + 1, c - b - 1));
}

inline int playFor(int mover, ScoredMove *list, Move move, Position &position) {
    return playAndList(mover, list, move, position);
}

inline uint64_t perft(const Game &g, int depth) { return countLeaves(g, depth); }

// A game of its own for each test; the shared tables are built by the first construction.
class BoardTest : public ::testing::Test {
protected:
    Game g;
    void SetUp() override { constructGame(g); }
    void TearDown() override { destroyGame(g); }

    // Plays coordinate moves in turn (castling as the king's move), expecting each to be accepted.
    void play(std::initializer_list<const char *> moves) {
        for (const char *m : moves) {
            int status = playMove(g, mv(m));
            ASSERT_GE(status, 0) << m;
            ASSERT_NE(status, MOVE_NEEDS_PROMOTION) << m;
        }
    }
};

}  // namespace boardtest
