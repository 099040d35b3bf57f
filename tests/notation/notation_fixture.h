// A game of its own for each notation test, and small helpers to set positions up and look at them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/game.h"
#include "notation/fen.h"
#include "notation/move_text.h"
#include "support/chess_terms.h"
#include "support/coordinate_moves.h"

inline std::string positionText(const Game &g) {
    char text[POSITION_TEXT_SIZE];
    writePositionText(g, text);
    return text;
}

// Everything a refused set-up must leave as it was.
struct GameSnapshot {
    std::vector<int32_t> fields;

    explicit GameSnapshot(const Game &g) {
        auto add = [this](const auto *p, int n) { fields.insert(fields.end(), p, p + n); };
        add(g.workPosition.pieceSquare, 32);
        add(g.workPosition.board, 64);
        add(g.workPosition.pieceKind, 33);
        add(g.workPosition.pieceValue, 33);
        add(g.workPosition.castleKingside, 2);
        add(g.workPosition.castleQueenside, 2);
        fields.push_back(g.sideToMove);
        fields.push_back(g.resultState);
        fields.push_back(g.currentPly);
        fields.push_back(g.historyLast);
        fields.push_back(g.epSquare);
        for (int i = 0; i < MAX_MOVES && !isListEnd(g.legalMoves[i]); ++i) {
            fields.push_back(g.legalMoves[i].move.code());
            fields.push_back(g.legalMoves[i].score);
        }
        fields.push_back(0);
    }
    bool operator==(const GameSnapshot &other) const { return fields == other.fields; }
};

class NotationTest : public ::testing::Test {
protected:
    void SetUp() override {
        constructGame(g);
        newGame(g);
        refreshLegalMoves(g);
    }
    void TearDown() override { destroyGame(g); }

    // Sets the FEN up and plays the coordinate moves; fails the test when either is refused.
    void setUp(const char *fen, const std::vector<const char *> &moves = {}) {
        ASSERT_EQ(readFen(g, fen), 0) << fen;
        play(moves);
    }
    void play(const std::vector<const char *> &moves) {
        for (const char *move : moves) ASSERT_GE(playMove(g, moveOf(move, g.sideToMove)), 0) << move;
    }
    int slotAt(const char *square) const { return g.workPosition.board[sq(square)]; }
    bool hasLegal(Move move) const {
        for (int i = 0; !isListEnd(g.legalMoves[i]); ++i)
            if (g.legalMoves[i].move == move) return true;
        return false;
    }

    // A file in the temporary folder holding the text; removed when the test ends.
    std::string writeTemp(const std::string &text) {
        char name[] = "/tmp/torvane-notation-XXXXXX";
        const int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        std::FILE *f = fdopen(fd, "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
        temps.push_back(name);
        return name;
    }
    ~NotationTest() override {
        for (const std::string &name : temps) std::remove(name.c_str());
    }

    // A stream that reads the text, for the edit dialogue.
    static std::FILE *streamOf(const std::string &text) {
        std::FILE *f = std::tmpfile();
        std::fputs(text.c_str(), f);
        std::rewind(f);
        return f;
    }

    Game g;
    std::vector<std::string> temps;
};
