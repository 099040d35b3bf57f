// probe: shows the record a book file holds for a position.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "book/book_choice.h"
#include "book/book_file.h"
#include "book/book_record.h"
#include "book_commands.h"
#include "notation/fen.h"
#include "notation/move_text.h"

namespace {

// Sets up the position the arguments name on the game; an error text, or "" when it worked.
std::string setUpPosition(int argc, char **argv) {
    int at = 0;
    std::string fen;
    if (at < argc && std::strcmp(argv[at], "startpos") == 0) {
        ++at;
    } else {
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
        std::vector<char> text(argv[at], argv[at] + std::strlen(argv[at]) + 1);
        Move move = parseMoveText(text.data(), game.sideToMove);
        int status = move == 0 ? MOVE_NOT_LEGAL : playMove(game, move);
        if (status < 0 || status == MOVE_NEEDS_PROMOTION) return std::string("illegal move: ") + argv[at];
    }
    return "";
}

}  // namespace

int runProbe(int argc, char **argv) {
    if (argc < 1) return failWith("probe needs a book file");
    const char *bookName = argv[0];
    std::string error = setUpPosition(argc - 1, argv + 1);
    if (!error.empty()) return failWith(error);

    std::string key = positionKey(game);
    std::FILE *file = std::fopen(bookName, "rb");
    if (file == nullptr) return failWith(std::string("cannot read ") + bookName);
    BookRecord record;
    int found = bookFind(file, key.c_str(), record);
    std::fclose(file);

    std::printf("position: %s\n", key.c_str());
    if (!found) {
        std::printf("not in the book\n");
        return 0;
    }
    int count = bookEntryCount(record);
    int totalWeight = 0;
    for (int i = 0; i < count; ++i) totalWeight += bookEntryWeight(record.entries[i]);
    std::printf("%-7s %6s %11s %7s %7s\n", "move", "games", "halfPoints", "score", "weight");
    for (int i = 0; i < count; ++i) {
        const BookEntry &entry = record.entries[i];
        int weight = bookEntryWeight(entry);
        std::printf("%-7s %6u %11u %6.1f%% %4d/%d\n", moveText(entry.move).c_str(), entry.games, entry.halfPoints,
                    static_cast<double>(bookEntryPercentage(entry)), weight, totalWeight);
    }
    if (count == 0) std::printf("no moves: the engine searches\n");
    if (key.compare(0, INITIAL_BOARD_LENGTH, INITIAL_BOARD_TEXT) == 0)
        std::printf("the engine plays e2e4 or d2d4 here (60:40), whatever the record holds\n");
    return 0;
}
