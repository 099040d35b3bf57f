// The opening book tool: builds book files from PGN games or from a Polyglot book, shows what a
// book holds for a position, and compares the engine's choice from a book made from a Polyglot book
// with the Polyglot book's own.
//
//   torvane-book build OUT.bo2 GAMES.pgn... [--max-ply N] [--min-games N]
//   torvane-book from-polyglot OUT.bo2 BOOK.bin [--max-ply N]
//   torvane-book probe BOOK.bo2 [FEN | startpos [moves M1 M2 ...]]
//   torvane-book shares BOOK.bin BOOK.bo2 [FEN | startpos [moves M1 M2 ...]]
//   torvane-book lines BOOK.bin [BOOK.bo2] [--lines N] [--seed N] [--max-ply N] [--print N]

#include <cstdio>
#include <cstring>

#include "board/game.h"
#include "book_commands.h"
#include "tool_main.h"

namespace {

const char *Usage =
    "usage: torvane-book build OUT.bo2 GAMES.pgn... [--max-ply N] [--min-games N]\n"
    "       torvane-book from-polyglot OUT.bo2 BOOK.bin [--max-ply N]\n"
    "       torvane-book probe BOOK.bo2 [FEN | startpos [moves M1 M2 ...]]\n"
    "       torvane-book shares BOOK.bin BOOK.bo2 [FEN | startpos [moves M1 M2 ...]]\n"
    "       torvane-book lines BOOK.bin [BOOK.bo2] [--lines N] [--seed N] [--max-ply N] [--print N]\n";

}  // namespace

int toolMain(int argc, char **argv) {
    if (argc < 2) {
        std::fputs(Usage, stderr);
        return 1;
    }
    ScopedGame scoped;
    Game &game = scoped.game;
    int status;
    if (std::strcmp(argv[1], "build") == 0)
        status = runBuild(game, argc - 2, argv + 2);
    else if (std::strcmp(argv[1], "from-polyglot") == 0)
        status = runFromPolyglot(game, argc - 2, argv + 2);
    else if (std::strcmp(argv[1], "probe") == 0)
        status = runProbe(game, argc - 2, argv + 2);
    else if (std::strcmp(argv[1], "shares") == 0)
        status = runShares(game, argc - 2, argv + 2);
    else if (std::strcmp(argv[1], "lines") == 0)
        status = runLines(game, argc - 2, argv + 2);
    else {
        std::fputs(Usage, stderr);
        status = 1;
    }
    return status;
}
