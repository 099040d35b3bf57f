/*
 * Finds the book file by trying to open candidate paths, and reads one position's record from an
 * open book by a linear scan. openBookFile and bookFileInUse walk the same candidates in the same
 * order, so the name the second reports is the file the first would open; a change to one order
 * must be made in both. The caller owns the handle openBookFile returns and must close it.
 */
#include "book/book_file.h"

#include <cstring>
#include <string>

#include "platform/module_directory.h"

namespace {

bool opens(const std::string &name) {
    std::FILE *file = std::fopen(name.c_str(), "rb");
    if (file != nullptr) std::fclose(file);
    return file != nullptr;
}

}  // namespace

std::string defaultBookFileName() {
    std::string beside = moduleDirectory() + BOOK_FILE_NAME;
    std::string shared = shareDirectory() + BOOK_FILE_NAME;
    // When neither file opens, the path beside the executable is still returned, so the result is
    // never empty.
    return !opens(beside) && opens(shared) ? shared : beside;
}

// The texts are compared as they stand: another spelling of the default path counts as a chosen
// file and gets no fallback.
std::string bookFileChoice(const std::string &name) { return name == defaultBookFileName() ? std::string() : name; }

std::FILE *openBookFile(const std::string &chosenFile) {
    // A file the interface named stands alone: falling back to another book would hide its absence.
    if (!chosenFile.empty()) return std::fopen(chosenFile.c_str(), "rb");
    std::FILE *file = std::fopen((moduleDirectory() + BOOK_FILE_NAME).c_str(), "rb");
    if (file == nullptr) file = std::fopen((shareDirectory() + BOOK_FILE_NAME).c_str(), "rb");
    if (file == nullptr) file = std::fopen(FALLBACK_BOOK_FILE_NAME, "rb");
    return file;
}

std::string bookFileInUse(const std::string &chosenFile) {
    std::string names[] = {chosenFile, moduleDirectory() + BOOK_FILE_NAME, shareDirectory() + BOOK_FILE_NAME,
                           FALLBACK_BOOK_FILE_NAME};
    for (const std::string &name : names) {
        if (name.empty()) continue;
        if (std::FILE *file = std::fopen(name.c_str(), "rb")) {
            std::fclose(file);
            return name;
        }
        if (!chosenFile.empty()) break;  // a chosen file has no fallback
    }
    return std::string();
}

int bookFind(std::FILE *file, const char *key, BookRecord &record, FreeText &notices) {
    size_t keyLength = std::strlen(key);
    // A key of 69 characters and its ending 0 fill the 70 key bytes; a longer one would make the
    // comparison below run on into the entries.
    if (keyLength > static_cast<size_t>(BOOK_KEY_MAX_LENGTH)) {
        notices.print("too long");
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
