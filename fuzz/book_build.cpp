// "torvane-book build" on arbitrary PGN text, run in-process as the command line would run it.
// Whatever the games hold, the book written must be whole records whose keys are positions the
// program reads back, each holding only moves legal there, with sound counts.
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "book/book_record.h"
#include "notation/fen.h"
#include "support/fuzz_support.h"
#include "tool_main.h"

namespace {

void checkBook(const std::string &path) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) fuzzFail("the tool reported success without a book file");
    unsigned char bytes[BOOK_RECORD_SIZE];
    size_t got;
    while ((got = std::fread(bytes, 1, sizeof bytes, file)) == sizeof bytes) {
        BookRecord record;
        decodeBookRecord(bytes, record);
        if (!record.keyTerminated || std::strlen(record.key) > static_cast<size_t>(BOOK_KEY_MAX_LENGTH))
            fuzzFail("a written key has no ending 0 within its field");
        ScopedGame fresh;
        Game &game = fresh.game;
        if (readFen(game, record.key) != 0) fuzzFail("a written key is no position the program accepts");
        char again[POSITION_TEXT_SIZE];
        writePositionText(game, again);
        if (std::strcmp(again, record.key) != 0) fuzzFail("a written key is not the position text of its position");
        const int used = bookEntryCount(record);
        if (used == 0) fuzzFail("a record without moves was written");
        for (int i = 0; i < used; ++i) {
            const BookEntry &entry = record.entries[i];
            if (entry.games == 0) fuzzFail("an entry of no games was written");
            if (entry.halfPoints > 2 * entry.games) fuzzFail("an entry scores more than its games");
            bool legal = false;
            for (int k = 0; k < MAX_MOVES && !isListEnd(game.legalMoves[k]); ++k)
                if (!isMarkedIllegal(game.legalMoves[k]) && game.legalMoves[k].move.code() == entry.move) legal = true;
            if (!legal) fuzzFail("a written move is not legal in its position");
        }
    }
    std::fclose(file);
    if (got != 0) fuzzFail("the book ends in a partial record");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // The tool's summary goes nowhere; warnings about skipped games stay on standard error.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) fuzzFail("cannot silence standard output");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string input = writeInputFile(data, size, ".pgn");
    const std::string output = input.substr(0, input.size() - 4) + ".bo2";
    std::remove(output.c_str());
    std::string words[] = {"torvane-book", "build", output, input, "--min-games", "1", "--max-ply", "40"};
    char *argv[9];
    for (int i = 0; i < 8; ++i) argv[i] = words[i].data();
    argv[8] = nullptr;
    const int status = toolMain(8, argv);
    if (status != 0) fuzzFail("the build failed on a readable PGN file");
    checkBook(output);
    std::remove(output.c_str());
    return 0;
}
