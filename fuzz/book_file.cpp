// The book reader on arbitrary book files: finding records and choosing a move from them must
// stay inside the record and the draw table, whatever the counts and keys hold.
#include <cstdio>
#include <cstring>
#include <string>

#include "book/book_choice.h"
#include "book/book_file.h"
#include "support/fuzz_support.h"

namespace {

void checkChoice(const BookRecord &record, Random &random) {
    const Move move = bookChoose(record, random);
    const int used = bookEntryCount(record);
    if (used < 0 || used > BOOK_ENTRY_COUNT) fuzzFail("entry count out of range");
    if (used == 0) {
        if (move != NO_MOVE) fuzzFail("a move chosen from a record without entries");
        return;
    }
    for (int i = 0; i < used; ++i)
        if (record.entries[i].move == move.code()) return;
    fuzzFail("chosen move is none of the record's entries");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string &path = writeInputFile(data, size, ".bo2");
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) fuzzFail("cannot open the scratch book");
    Random random;
    FreeText notices;

    // Every complete record's own key, when it is a proper text, must find a record with that key.
    for (size_t offset = 0; offset + BOOK_RECORD_SIZE <= size && offset < 20 * BOOK_RECORD_SIZE;
         offset += BOOK_RECORD_SIZE) {
        BookRecord stored;
        decodeBookRecord(data + offset, stored);
        checkChoice(stored, random);
        const void *end = std::memchr(data + offset, 0, BOOK_KEY_SIZE);
        if (end == nullptr) continue;
        const std::string key(reinterpret_cast<const char *>(data + offset));
        if (key.size() > static_cast<size_t>(BOOK_KEY_MAX_LENGTH)) continue;
        BookRecord found;
        if (bookFind(file, key.c_str(), found, notices) != 1) fuzzFail("a stored key is not found");
        if (std::strcmp(found.key, key.c_str()) != 0) fuzzFail("found record has another key");
        checkChoice(found, random);
        bookMoveForKey(file, key.c_str(), random, notices);
    }

    BookRecord record;
    bookFind(file, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq -", record, notices);
    const Move start = bookMoveForKey(file, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq -", random, notices);
    if (start != NO_MOVE && start != BOOK_E2E4 && start != BOOK_D2D4) fuzzFail("start position book move not e4 or d4");
    std::fclose(file);
    return 0;
}
