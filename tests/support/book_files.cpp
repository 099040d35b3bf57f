/*
 * Builds opening-book bytes in memory: a key and its moves fill a record, which the engine's
 * encoder turns into bytes.
 */
#include "book_files.h"

#include "chess_terms.h"

std::string bookRecordBytes(const std::string &key, const std::vector<BookEntry> &entries) {
    BookRecord record{};
    // No terminator is copied; the zeros from record{} follow a shorter key.
    key.copy(record.key, key.size());
    for (size_t i = 0; i < entries.size() && i < BOOK_ENTRY_COUNT; ++i) record.entries[i] = entries[i];
    unsigned char bytes[BOOK_RECORD_SIZE];
    encodeBookRecord(record, bytes);
    return std::string(reinterpret_cast<char *>(bytes), sizeof bytes);
}

std::string oddBook() {
    return bookRecordBytes("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b KQkq -",
                           {{1, 1, static_cast<uint16_t>(makeMove(sq("g8"), sq("h6")).code())}});
}
