// Finding the book file and a position's record in it.
#pragma once

#include <cstdio>

#include "book/book_record.h"

inline constexpr const char *BOOK_FILE_NAME = "Torvane.bo2";
inline constexpr const char *FALLBACK_BOOK_FILE_NAME = "Rari.bo2";

// "Torvane.bo2" beside the executable, else "Rari.bo2" in the current directory; nullptr when
// neither opens.
std::FILE *openBookFile();

// Scans the file from its start for the record whose key equals the given key; 1 and the record,
// or 0. A key too long to be stored prints "too long" and finds nothing.
int bookFind(std::FILE *file, const char *key, BookRecord &record);
