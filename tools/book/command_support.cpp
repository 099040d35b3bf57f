/*
 * Turns command-line arguments into numbers and a game position, and looks that position up in a
 * book file. The functions that return an error text give an empty one for success, which callers
 * test before going on.
 */
#include "command_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "book/book_file.h"
#include "notation/fen.h"
#include "notation/move_text.h"

int failWith(const std::string &message) {
    std::fprintf(stderr, "torvane-book: %s\n", message.c_str());
    return 1;
}

std::string positionKey(const Game &g) {
    char text[POSITION_TEXT_SIZE];
    writePositionText(g, text);
    return text;
}

std::string moveText(Move move) {
    char text[8];
    formatMoveCoord(move, text);
    return text;
}

// Scans all the arguments, so the last number wins when the option is repeated, and value keeps
// the caller's default when it is absent.
bool takeNumberOption(int &argc, char **argv, const char *name, long &value) {
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) continue;
        if (i + 1 >= argc) return false;
        char *end = nullptr;
        long number = std::strtol(argv[i + 1], &end, 10);
        if (end == argv[i + 1] || *end != '\0' || number < 0) return false;
        value = number;
        // Closes the gap left by name and number: in "a --seed 7 b" the b moves from index 3 to 1
        // and argc drops from 4 to 2. Stepping i back makes b the next argument looked at.
        for (int k = i; k + 2 < argc; ++k) argv[k] = argv[k + 2];
        argc -= 2;
        --i;
    }
    return true;
}

std::string setUpPosition(Game &game, int argc, char **argv) {
    int at = 0;
    std::string fen;
    if (at < argc && std::strcmp(argv[at], "startpos") == 0) {
        ++at;
    } else {
        // An unquoted FEN arrives as several arguments, so they are joined with single spaces up
        // to "moves" or the end.
        for (; at < argc && std::strcmp(argv[at], "moves") != 0; ++at) {
            if (!fen.empty()) fen += ' ';
            fen += argv[at];
        }
    }
    newGame(game);
    refreshLegalMoves(game);
    if (!fen.empty() && readFen(game, fen.c_str()) != 0) return "refused position: " + fen;
    if (at < argc && std::strcmp(argv[at], "moves") == 0) ++at;
    for (; at < argc; ++at) {
        // The parser works on a copy, terminating null included, so argv keeps the text for the
        // error message.
        std::vector<char> text(argv[at], argv[at] + std::strlen(argv[at]) + 1);
        Move move = parseMoveText(text.data(), game.sideToMove);
        MoveStatus status = move == NO_MOVE ? MOVE_NOT_LEGAL : playMove(game, move);
        if (status < 0 || status == MOVE_NEEDS_PROMOTION) return std::string("illegal move: ") + argv[at];
    }
    return "";
}

std::string lookUpRecord(const char *bookName, const Game &g, BookRecord &record, bool &found) {
    std::FILE *file = std::fopen(bookName, "rb");
    if (file == nullptr) return std::string("cannot read ") + bookName;
    FreeText notices;
    found = bookFind(file, positionKey(g).c_str(), record, notices) != 0;
    std::fclose(file);
    return "";
}
