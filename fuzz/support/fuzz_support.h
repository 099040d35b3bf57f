// Helpers the fuzz programs share: the input as a file, and checks that turn a silently broken
// game into a crash the fuzzer can report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "board/game.h"

// Writes the input to this process's own scratch file and returns its path (the same path on
// every call, so that parallel fuzzing jobs never share a file).
const std::string &writeInputFile(const uint8_t *data, size_t size, const char *suffix = ".txt");

// The input as a NUL-terminated text (bytes after an embedded 0 are simply not seen).
std::string inputText(const uint8_t *data, size_t size);

// A heap copy of the text holding exactly its characters and the ending 0, so that the address
// sanitizer sees a read past the end of the text.
std::unique_ptr<char[]> exactCopy(const std::string &text);

// Reports the broken rule on stderr and aborts.
[[noreturn]] void fuzzFail(const char *what);

// Every slot on the board is found on its square and every occupied square names its slot; kinds
// and values of pieces on the board are in range; both kings stand; the side to move is 0 or 1.
void checkBoardConsistent(const Game &g, const char *where);

// The legal list is zero-terminated within its room and every unmarked entry moves a piece of the
// side to move onto a square it does not hold.
void checkLegalList(const Game &g, const char *where);

// The board as a reader of positions must leave or recreate it: slots, squares, the kinds of the
// pieces on the board, castling states and the side to move.
struct BoardCopy {
    int32_t pieceSquare[32];
    int32_t board[64];
    int32_t kindOnBoard[32];
    int32_t castling[4];
    int sideToMove;
};
BoardCopy copyBoard(const Game &g);
// Names the first field that differs, or returns nullptr when the two boards are the same.
const char *boardDifference(const BoardCopy &a, const BoardCopy &b);

// Plays every legal move of the game (up to maxMoves of them) and takes it back, checking that the
// board, castling states, side to move and legal moves come back as they were.
void checkPlayAndTakeBack(Game &g, int maxMoves = 400);

// Each input plays on a game record of its own (ScopedGame, on a new game).
