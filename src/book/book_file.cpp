#include "book/book_file.h"

#include <cstring>
#include <string>

#include "platform/module_directory.h"

std::FILE *openBookFile() {
    std::string beside = moduleDirectory() + BOOK_FILE_NAME;
    std::FILE *file = std::fopen(beside.c_str(), "rb");
    if (file == nullptr) file = std::fopen(FALLBACK_BOOK_FILE_NAME, "rb");
    return file;
}

int bookFind(std::FILE *file, const char *key, BookRecord &record) {
    size_t keyLength = std::strlen(key);
    if (keyLength > static_cast<size_t>(BOOK_KEY_MAX_LENGTH)) {
        std::printf("too long\n");
        std::fflush(stdout);
        return 0;
    }
    if (std::fseek(file, 0, SEEK_SET) != 0) return 0;
    unsigned char bytes[BOOK_RECORD_SIZE];
    while (std::fread(bytes, 1, BOOK_RECORD_SIZE, file) == static_cast<size_t>(BOOK_RECORD_SIZE)) {
        // Comparing the ending 0 too: a stored key without one never matches.
        if (std::memcmp(bytes, key, keyLength + 1) != 0) continue;
        decodeBookRecord(bytes, record);
        return 1;
    }
    return 0;
}
