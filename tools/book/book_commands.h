// The subcommands of the book tool; each takes the arguments after its name and returns the exit status.
#pragma once

#include <string>

#include "board/game.h"
#include "book/book_record.h"

// Each works on the tool's one game record.
int runBuild(Game &game, int argc, char **argv);
int runFromPolyglot(Game &game, int argc, char **argv);
int runProbe(Game &game, int argc, char **argv);
int runShares(Game &game, int argc, char **argv);
int runLines(Game &game, int argc, char **argv);

// Shared by the subcommands.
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
