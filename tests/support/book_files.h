// Book files for the engine, written by tests that put a book beside it.
#pragma once

#include <string>
#include <vector>

#include "book/book_record.h"

// One record as the book file holds it: the position key and its entries (at most the record's five).
std::string bookRecordBytes(const std::string &key, const std::vector<BookEntry> &entries);

// A one-record book: after 1.e4 play g8-h6, a reply no search would choose.
std::string oddBook();
