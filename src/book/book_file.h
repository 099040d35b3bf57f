// Finding the book file and a position's record in it.
#pragma once

#include <cstdio>
#include <string>

#include "book/book_record.h"
#include "platform/free_text.h"

inline constexpr const char *BOOK_FILE_NAME = "Torvane.bo2";
inline constexpr const char *FALLBACK_BOOK_FILE_NAME = "Rari.bo2";

// "Torvane.bo2" beside the executable, or the installed engine's in its share folder when only
// that one opens.
std::string defaultBookFileName();
// The file the interface chose (UCI BookFile) as the book keeps it: empty, or the default, is kept
// as empty, which looks in the usual places.
std::string bookFileChoice(const std::string &name);

// The chosen file; without one (empty), "Torvane.bo2" beside the executable, else the one in the
// installed engine's share folder, else "Rari.bo2" in the current directory. nullptr when none
// opens.
std::FILE *openBookFile(const std::string &chosenFile);

// The file a probe with this choice would open now, or empty when none opens.
std::string bookFileInUse(const std::string &chosenFile);

// Scans the file from its start for the record whose key equals the given key; 1 and the record,
// or 0. A key too long to be stored prints "too long" on the notices and finds nothing.
int bookFind(std::FILE *file, const char *key, BookRecord &record, FreeText &notices);
