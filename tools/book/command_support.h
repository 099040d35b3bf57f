// What the book tool's subcommands share: their error line, the texts of positions and moves, the
// reading of their options and positions, and the look-up of a position in a book file.
#pragma once

#include <string>

#include "board/game.h"
#include "book/book_record.h"

int failWith(const std::string &message);
std::string positionKey(const Game &g);
std::string moveText(Move move);
// Reads "--name N" options from the arguments, leaving the rest in order; false on a bad value.
bool takeNumberOption(int &argc, char **argv, const char *name, long &value);
// Sets up the position that "FEN" or "startpos" and "moves M1 M2 ..." name on the game; an error
// text, or "" when it worked.
std::string setUpPosition(Game &game, int argc, char **argv);
// Looks the game's position up in the book file; an error text when the file cannot be read, else ""
// with found set and, when found, the record.
std::string lookUpRecord(const char *bookName, const Game &g, BookRecord &record, bool &found);
