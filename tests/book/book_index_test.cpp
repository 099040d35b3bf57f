// The index of a book file's keys against the scan from the start that it stands in for: the same
// record for every key, malformed files included, and a file written anew is read anew.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "book/book_file.h"
#include "book/book_index.h"
#include "book/book_record.h"
#include "support/book_files.h"
#include "support/engine_process.h"

namespace {

// Both lookups of each key in the open file: found or not alike, and the same record when found.
void expectSameAsScan(std::FILE *file, BookIndex &index, const std::vector<std::string> &keys) {
    FreeText notices;
    for (const std::string &key : keys) {
        BookRecord scanned{}, indexed{};
        const int byScan = bookFind(file, key.c_str(), scanned, notices);
        const int byIndex = index.find(file, key.c_str(), indexed, notices);
        ASSERT_EQ(byIndex, byScan) << key;
        if (byScan == 0) continue;
        EXPECT_STREQ(indexed.key, scanned.key) << key;
        for (int i = 0; i < BOOK_ENTRY_COUNT; ++i) EXPECT_EQ(indexed.entries[i].move, scanned.entries[i].move) << key;
    }
}

void writeFile(const std::string &path, const std::string &bytes) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

const std::string KeyA = "4k3/8/8/8/8/8/8/4K3/ w - -";
const std::string KeyB = "4k3/8/8/8/8/8/8/4K3/ b - -";

}  // namespace

TEST(BookIndex, FindsWhatTheScanFindsInAWholeBook) {
    // Some thousands of keys, every tenth one twice with another move (the first record counts).
    std::string bytes;
    std::vector<std::string> keys;
    for (int i = 0; i < 3000; ++i) {
        std::string key = "8/8/8/8/8/8/8/" + std::to_string(i) + "/ " + (i % 2 != 0 ? "b" : "w") + " - -";
        keys.push_back(key);
        bytes += bookRecordBytes(key, {{1, 1, static_cast<uint16_t>(i + 1)}});
        if (i % 10 == 0) bytes += bookRecordBytes(key, {{1, 1, static_cast<uint16_t>(i + 5000)}});
    }
    keys.push_back("8/8/8/8/8/8/8/3000/ w - -");
    keys.push_back("8/8/8/8/8/8/8/1/ w - -");  // the record of 1 has Black to move
    keys.push_back("");
    ScratchDir dir;
    writeFile(dir.file("book.bo2"), bytes);
    std::FILE *file = std::fopen(dir.file("book.bo2").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    BookIndex index;
    expectSameAsScan(file, index, keys);
    std::fclose(file);
}

TEST(BookIndex, MalformedRecordsFindWhatTheScanFinds) {
    const std::string key69(69, 'p');
    std::string unended = bookRecordBytes(key69, {{1, 0, 21}});
    unended[69] = 'q';  // 70 key bytes without an ending 0
    std::string cut = bookRecordBytes(KeyA, {{1, 0, 14}}).substr(0, 80);
    const std::string bytes = bookRecordBytes(KeyA + "x", {{1, 0, 11}}) +
                              bookRecordBytes(KeyA.substr(1), {{1, 0, 12}}) + bookRecordBytes(KeyB, {{1, 0, 13}}) +
                              unended + bookRecordBytes(key69, {{1, 0, 22}}) + cut;
    const std::vector<std::string> keys = {KeyA,  KeyB,        KeyA + "x",       KeyA.substr(1),
                                           key69, key69 + "q", KeyA.substr(0, 5)};
    ScratchDir dir;
    writeFile(dir.file("book.bo2"), bytes);
    std::FILE *file = std::fopen(dir.file("book.bo2").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    BookIndex index;
    expectSameAsScan(file, index, keys);
    std::fclose(file);
}

TEST(BookIndex, AFileWrittenAnewIsReadAnew) {
    ScratchDir dir;
    const std::string path = dir.file("book.bo2");
    BookIndex index;
    FreeText notices;
    BookRecord record{};
    auto probe = [&](const std::string &key) {
        std::FILE *file = std::fopen(path.c_str(), "rb");
        EXPECT_NE(file, nullptr);
        const int found = file != nullptr && index.find(file, key.c_str(), record, notices) != 0;
        if (file != nullptr) std::fclose(file);
        return found != 0 ? record.entries[0].move : uint16_t{0};
    };
    writeFile(path, bookRecordBytes(KeyA, {{1, 0, 11}}));
    EXPECT_EQ(probe(KeyA), 11);
    EXPECT_EQ(probe(KeyB), 0);
    // Grown in place: a record before the old one.
    writeFile(path, bookRecordBytes(KeyB, {{1, 0, 12}}) + bookRecordBytes(KeyA, {{1, 0, 13}}));
    EXPECT_EQ(probe(KeyB), 12);
    EXPECT_EQ(probe(KeyA), 13);
    // Replaced by another file of the same size.
    writeFile(dir.file("other.bo2"), bookRecordBytes(KeyA, {{1, 0, 14}}) + bookRecordBytes(KeyB, {{1, 0, 15}}));
    std::filesystem::rename(dir.file("other.bo2"), path);
    EXPECT_EQ(probe(KeyA), 14);
    EXPECT_EQ(probe(KeyB), 15);
}
