// Lines of text that answer no protocol command: notices, errors, the tablebase set-up. A protocol
// may have no line for such text but one that starts with a word of its own (UCI's "info string").
#pragma once

#include <atomic>
#include <string>
#include <vector>

// One output of such lines on standard output, with its own prefix and its own held lines.
class FreeText {
public:
    FreeText() = default;
    FreeText(const FreeText &) = delete;
    FreeText &operator=(const FreeText &) = delete;

    // Prints one line (given without its newline) after the prefix, and flushes.
    void print(const std::string &text);
    void printf(const char *format, ...) __attribute__((format(printf, 2, 3)));

    // What every line starts with from now on, also the kept lines; a string that lives as long as
    // this output. Empty at first.
    void setPrefix(const char *prefix) { prefix_.store(prefix); }

    // From now on the lines are kept instead of printed. For the start-up: before the first command
    // the engine cannot know whether it will speak UCI.
    void hold() { holding_ = true; }
    // Prints the kept lines in the form the protocol now asks for, and prints straight again.
    void release();

private:
    void printNow(const std::string &text);

    // Holding happens only between start-up and the first command, before any engine thread exists.
    bool holding_ = false;
    std::vector<std::string> heldLines_;
    // Set by the protocol from the command loop; an engine thread may be printing meanwhile.
    std::atomic<const char *> prefix_{""};
};
