// The keys of a book file and where their records lie, read once: a probe then reads the one
// record it needs instead of scanning the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "book/book_record.h"
#include "platform/file_identity.h"
#include "platform/free_text.h"

class BookIndex {
public:
    // As bookFind: 1 and the first record in the file whose key equals the given key, or 0; a key
    // too long to be stored prints "too long" and finds nothing. The index is read again whenever
    // the open file is not the one it was read from, or has been written since.
    int find(std::FILE *file, const char *key, BookRecord &record, FreeText &notices);

private:
    void rebuild(std::FILE *file);

    FileIdentity identity_{};
    // Each record's key hash and its number in the file, in that order: records of one hash
    // follow each other in file order.
    std::vector<std::pair<uint64_t, uint32_t>> keys_;
};

// The hash the index files a key under: its text up to the ending 0.
uint64_t bookKeyHash(const char *key, size_t length);
