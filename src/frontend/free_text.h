// Lines of text that answer no protocol command: notices, errors, the tablebase set-up. UCI has
// no line for such text but "info string", so under UCI every one of them goes out in that form.
#pragma once

#include <string>

// Prints one line (given without its newline) and flushes; under UCI as "info string <text>".
void printFreeText(const std::string &text);
void printFreeTextf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// From now on the lines go out in UCI's form; "uci" says so.
void useUciFreeText();

// From now on the lines are kept instead of printed. For the start-up: before the first command
// the engine cannot know whether it will speak UCI.
void holdFreeText();
// Prints the kept lines in the form the protocol now asks for, and prints straight again.
void releaseFreeText();
