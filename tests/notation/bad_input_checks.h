// Checks shared by the readers' bad-input tests: whatever a reader made of its input, the board it
// leaves must hold together.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/game.h"

// Every slot on the board stands on its square and every occupied square names its slot; both
// kings stand; the legal list ends within its room.
inline ::testing::AssertionResult boardHoldsTogether(const Game &g) {
    for (int slot = 0; slot < 32; ++slot) {
        const int square = g.workPosition.pieceSquare[slot];
        if (square == -1) continue;
        if (square < 0 || square > 63 || g.workPosition.board[square] != slot)
            return ::testing::AssertionFailure() << "slot " << slot << " is not on its square " << square;
        if (g.workPosition.pieceKind[slot] < KING || g.workPosition.pieceKind[slot] > BLACK_PAWN)
            return ::testing::AssertionFailure() << "slot " << slot << " has kind " << g.workPosition.pieceKind[slot];
    }
    for (int square = 0; square < 64; ++square) {
        const int slot = g.workPosition.board[square];
        if (slot != EMPTY && (slot < 0 || slot > 31 || g.workPosition.pieceSquare[slot] != square))
            return ::testing::AssertionFailure() << "square " << square << " names slot " << slot;
    }
    if (g.workPosition.pieceSquare[WHITE_KING_SLOT] < 0 || g.workPosition.pieceSquare[BLACK_KING_SLOT] < 0)
        return ::testing::AssertionFailure() << "a king is missing";
    int entries = 0;
    while (entries < MAX_MOVES && !isListEnd(g.legalMoves[entries])) ++entries;
    if (entries == MAX_MOVES) return ::testing::AssertionFailure() << "the legal list has no end";
    return ::testing::AssertionSuccess();
}

// Printable form of a test input for failure messages.
inline std::string shown(const std::string &text) {
    std::string out;
    for (unsigned char c : text.substr(0, 120)) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return text.size() > 120 ? out + "... (" + std::to_string(text.size()) + " bytes)" : out;
}

// Writes the bytes, zero bytes included, over the file at the path; returns the path.
inline std::string writeBytes(const std::string &path, const std::string &bytes) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}
