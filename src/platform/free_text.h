// Lines of text that answer no protocol command: notices, errors, the tablebase set-up. A protocol
// may have no line for such text but one that starts with a word of its own (UCI's "info string").
#pragma once

#include <string>

// Prints one line (given without its newline) after the prefix, and flushes.
void printFreeText(const std::string &text);
void printFreeTextf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// What every line starts with from now on, also the kept lines; a string that lives as long as the
// program. Empty at first.
void setFreeTextPrefix(const char *prefix);

// From now on the lines are kept instead of printed. For the start-up: before the first command
// the engine cannot know whether it will speak UCI.
void holdFreeText();
// Prints the kept lines in the form the protocol now asks for, and prints straight again.
void releaseFreeText();
