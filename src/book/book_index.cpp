/*
 * Looks up book records through a sorted list of key hashes and record numbers, held in memory and
 * rebuilt when the file's identity changes. find hashes the key, jumps to the first pair with that
 * hash and confirms each candidate against the bytes on disk, so a hash collision costs one extra
 * read but never gives a wrong record.
 */
#include "book/book_index.h"

#include <algorithm>
#include <cstring>

uint64_t bookKeyHash(const char *key, size_t length) {
    // FNV-1a: keys that differ in any byte spread well enough for a sorted lookup.
    uint64_t hash = 14695981039346656037ULL;
    for (size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(key[i]);
        hash *= 1099511628211ULL;
    }
    return hash;
}

void BookIndex::rebuild(std::FILE *file) {
    keys_.clear();
    identity_ = fileIdentity(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return;
    constexpr size_t RECORDS_PER_READ = 4096;
    std::vector<unsigned char> block(RECORDS_PER_READ * BOOK_RECORD_SIZE);
    uint32_t number = 0;
    for (;;) {
        const size_t records = std::fread(block.data(), BOOK_RECORD_SIZE, RECORDS_PER_READ, file);
        for (size_t i = 0; i < records; ++i, ++number) {
            const char *key = reinterpret_cast<const char *>(block.data() + i * BOOK_RECORD_SIZE);
            // A key without its ending 0 matches nothing.
            const void *end = std::memchr(key, 0, BOOK_KEY_SIZE);
            if (end == nullptr) continue;
            // The hash stops before the ending 0, as find's does; both must cover the same bytes.
            keys_.emplace_back(bookKeyHash(key, static_cast<size_t>(static_cast<const char *>(end) - key)), number);
        }
        if (records < RECORDS_PER_READ) break;
    }
    // Pairs sort by hash, then by record number, so among duplicate keys find meets the earliest
    // record first.
    std::sort(keys_.begin(), keys_.end());
}

int BookIndex::find(std::FILE *file, const char *key, BookRecord &record, FreeText &notices) {
    const size_t keyLength = std::strlen(key);
    if (keyLength > static_cast<size_t>(BOOK_KEY_MAX_LENGTH)) {
        notices.print("too long");
        return 0;
    }
    const FileIdentity now = fileIdentity(file);
    // A negative size never counts as unchanged, so the index is then rebuilt at each probe.
    if (now.size < 0 || !(now == identity_)) rebuild(file);
    const uint64_t hash = bookKeyHash(key, keyLength);
    // Number 0 is the smallest partner a hash can have, so this lands on the hash's first pair.
    auto at = std::lower_bound(keys_.begin(), keys_.end(), std::make_pair(hash, uint32_t{0}));
    unsigned char bytes[BOOK_RECORD_SIZE];
    for (; at != keys_.end() && at->first == hash; ++at) {
        // Record 3 starts at byte 300.
        const long offset = static_cast<long>(at->second) * BOOK_RECORD_SIZE;
        if (std::fseek(file, offset, SEEK_SET) != 0 ||
            std::fread(bytes, 1, BOOK_RECORD_SIZE, file) != static_cast<size_t>(BOOK_RECORD_SIZE))
            continue;
        // Comparing the ending 0 too, as the scan does: another key of the same hash does not match.
        if (std::memcmp(bytes, key, keyLength + 1) != 0) continue;
        decodeBookRecord(bytes, record);
        return 1;
    }
    return 0;
}
