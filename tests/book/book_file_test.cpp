// The book record's byte layout and the scan of a book file, well-formed and malformed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "book/book_file.h"
#include "book/book_record.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A record as raw bytes: the key bytes as given (no ending 0 added), then up to five entries.
Bytes rawRecord(const std::string &keyBytes, std::vector<BookEntry> entries) {
    Bytes bytes(BOOK_RECORD_SIZE, 0);
    std::memcpy(bytes.data(), keyBytes.data(), std::min<size_t>(keyBytes.size(), BOOK_KEY_SIZE));
    for (size_t i = 0; i < entries.size(); ++i) {
        unsigned char *e = bytes.data() + BOOK_KEY_SIZE + i * BOOK_ENTRY_SIZE;
        for (int w = 0; w < 3; ++w) {
            uint16_t v = w == 0 ? entries[i].games : w == 1 ? entries[i].halfPoints : entries[i].move;
            e[2 * w] = static_cast<unsigned char>(v & 0xFF);
            e[2 * w + 1] = static_cast<unsigned char>(v >> 8);
        }
    }
    return bytes;
}

struct TempBook {
    std::FILE *file = std::tmpfile();
    explicit TempBook(const Bytes &bytes) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fflush(file);
    }
    ~TempBook() { std::fclose(file); }
};

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes &p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

const char *KeyA = "4k3/8/8/8/8/8/8/4K3/ w - -";
const char *KeyB = "4k3/8/8/8/8/8/8/4K3/ b - -";

}  // namespace

TEST(BookRecord, DecodesAndEncodesTheKnownBytes) {
    Bytes bytes(BOOK_RECORD_SIZE, 0);
    std::memcpy(bytes.data(), KeyA, std::strlen(KeyA));
    bytes[std::strlen(KeyA) + 3] = 'x';  // after the ending 0: not part of the key
    // entry 1: games 0x0102, halfPoints 0x0304, move 1804 (0x070C); entry 2: 10, 20, 1739 (0x06CB)
    const unsigned char entries[] = {0x02, 0x01, 0x04, 0x03, 0x0C, 0x07, 10, 0, 20, 0, 0xCB, 0x06};
    std::memcpy(bytes.data() + 70, entries, sizeof entries);

    BookRecord record;
    decodeBookRecord(bytes.data(), record);
    EXPECT_STREQ(record.key, KeyA);
    EXPECT_TRUE(record.keyTerminated);
    EXPECT_EQ(record.entries[0].games, 0x0102);
    EXPECT_EQ(record.entries[0].halfPoints, 0x0304);
    EXPECT_EQ(record.entries[0].move, 1804);
    EXPECT_EQ(record.entries[1].games, 10);
    EXPECT_EQ(record.entries[1].halfPoints, 20);
    EXPECT_EQ(record.entries[1].move, 1739);
    EXPECT_EQ(record.entries[2].move, 0);
    EXPECT_EQ(bookEntryCount(record), 2);

    Bytes written(BOOK_RECORD_SIZE, 0xEE);
    encodeBookRecord(record, written.data());
    bytes[std::strlen(KeyA) + 3] = 0;  // what follows the key is written as zeros
    EXPECT_EQ(written, bytes);
}

TEST(BookRecord, EntryListEndsAtTheFirstEmptyMove) {
    BookRecord record;
    decodeBookRecord(rawRecord(KeyA, {{1, 1, 1804}, {0, 0, 0}, {3, 3, 1739}}).data(), record);
    EXPECT_EQ(bookEntryCount(record), 1);
    decodeBookRecord(rawRecord(KeyA, {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 1, 4}, {1, 1, 5}}).data(), record);
    EXPECT_EQ(bookEntryCount(record), 5);
}

TEST(BookFile, FindsTheRecordWithExactlyTheKey) {
    FreeText notices;
    std::string longer = std::string(KeyA) + "x";
    std::string shorter(KeyA, std::strlen(KeyA) - 1);
    TempBook book(
        concat({rawRecord(longer, {{1, 0, 11}}), rawRecord(shorter, {{1, 0, 12}}), rawRecord(KeyB, {{1, 0, 13}}),
                rawRecord(KeyA, {{1, 0, 14}}), rawRecord(KeyA, {{1, 0, 15}})}));
    BookRecord record;
    ASSERT_EQ(bookFind(book.file, KeyA, record, notices), 1);
    EXPECT_EQ(record.entries[0].move, 14);                     // the first record with the key
    ASSERT_EQ(bookFind(book.file, KeyB, record, notices), 1);  // every probe scans from the start
    EXPECT_EQ(record.entries[0].move, 13);
    EXPECT_EQ(bookFind(book.file, "8/8/8/8/8/8/8/8/ w - -", record, notices), 0);
}

TEST(BookFile, MalformedFilesFindNothingAndReadNoFurther) {
    FreeText notices;
    BookRecord record;
    {  // shorter than one record, even though the bytes start with the key
        Bytes partial = rawRecord(KeyA, {{1, 0, 14}});
        partial.resize(BOOK_RECORD_SIZE - 1);
        TempBook book(partial);
        EXPECT_EQ(bookFind(book.file, KeyA, record, notices), 0);
    }
    {  // a whole record, then a cut one holding the key
        Bytes cut = rawRecord(KeyA, {{1, 0, 14}});
        cut.resize(80);
        TempBook book(concat({rawRecord(KeyB, {{1, 0, 13}}), cut}));
        EXPECT_EQ(bookFind(book.file, KeyA, record, notices), 0);
        EXPECT_EQ(bookFind(book.file, KeyB, record, notices), 1);
    }
    {  // empty file
        TempBook book(Bytes{});
        EXPECT_EQ(bookFind(book.file, KeyA, record, notices), 0);
    }
    {  // 70 key bytes without an ending 0: its first 69 bytes equal a 69-character key
        std::string key69(69, 'p');
        Bytes unended = rawRecord(key69 + "q", {{1, 0, 21}});
        TempBook book(concat({unended, rawRecord(key69, {{1, 0, 22}})}));
        ASSERT_EQ(bookFind(book.file, key69.c_str(), record, notices), 1);
        EXPECT_EQ(record.entries[0].move, 22);

        decodeBookRecord(unended.data(), record);
        EXPECT_FALSE(record.keyTerminated);
        EXPECT_EQ(std::strlen(record.key), 70u);
    }
}

TEST(BookFile, KeyTooLongToStorePrintsAndFindsNothing) {
    FreeText notices;
    std::string key70(70, 'p');
    TempBook book(rawRecord(key70, {{1, 0, 21}}));
    BookRecord record;
    testing::internal::CaptureStdout();
    EXPECT_EQ(bookFind(book.file, key70.c_str(), record, notices), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "too long\n");

    std::string key69(69, 'p');
    testing::internal::CaptureStdout();
    bookFind(book.file, key69.c_str(), record, notices);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
