/*
 * Converts a book record between its 100 file bytes and BookRecord. Both directions use the same
 * layout, a 70-byte key followed by five 6-byte entries, and build words byte by byte so that the
 * machine's byte order does not matter.
 */
#include "book/book_record.h"

#include <cstring>

namespace {

// Low byte first: bytes 12 and 7 give 12 + 7 * 256 = 1804.
uint16_t readWord(const unsigned char *bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

void writeWord(unsigned char *bytes, uint16_t value) {
    bytes[0] = static_cast<unsigned char>(value & 0xFF);
    bytes[1] = static_cast<unsigned char>(value >> 8);
}

}  // namespace

void decodeBookRecord(const unsigned char *bytes, BookRecord &record) {
    std::memcpy(record.key, bytes, BOOK_KEY_SIZE);
    record.key[BOOK_KEY_SIZE] = 0;
    record.keyTerminated = std::memchr(bytes, 0, BOOK_KEY_SIZE) != nullptr;
    for (int i = 0; i < BOOK_ENTRY_COUNT; ++i) {
        const unsigned char *entry = bytes + BOOK_KEY_SIZE + i * BOOK_ENTRY_SIZE;
        record.entries[i].games = readWord(entry);
        record.entries[i].halfPoints = readWord(entry + 2);
        record.entries[i].move = readWord(entry + 4);
    }
}

void encodeBookRecord(const BookRecord &record, unsigned char *bytes) {
    std::memset(bytes, 0, BOOK_RECORD_SIZE);
    // Stops at 69 bytes, so the last key byte stays 0 even when the key has no ending 0.
    size_t length = strnlen(record.key, BOOK_KEY_MAX_LENGTH);
    std::memcpy(bytes, record.key, length);
    for (int i = 0; i < BOOK_ENTRY_COUNT; ++i) {
        unsigned char *entry = bytes + BOOK_KEY_SIZE + i * BOOK_ENTRY_SIZE;
        writeWord(entry, record.entries[i].games);
        writeWord(entry + 2, record.entries[i].halfPoints);
        writeWord(entry + 4, record.entries[i].move);
    }
}

int bookEntryCount(const BookRecord &record) {
    int count = 0;
    while (count < BOOK_ENTRY_COUNT && record.entries[count].move != 0) ++count;
    return count;
}
