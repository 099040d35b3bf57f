#include "platform/free_text.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// Holding happens only between start-up and the first command, before any engine thread exists.
bool holding = false;
std::vector<std::string> heldLines;
// Set by the protocol from the command loop; an engine thread may be printing meanwhile.
std::atomic<const char *> linePrefix{""};

void printNow(const std::string &text) {
    std::fputs(linePrefix.load(), stdout);
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace

void printFreeText(const std::string &text) {
    if (holding) {
        heldLines.push_back(text);
        return;
    }
    printNow(text);
    std::fflush(stdout);
}

void printFreeTextf(const char *format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) return;
    if (static_cast<size_t>(length) < sizeof buffer) {
        printFreeText(buffer);
        return;
    }
    // A long path or command line: format again into a buffer that holds it all.
    std::string text(static_cast<size_t>(length), '\0');
    va_start(args, format);
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    printFreeText(text);
}

void setFreeTextPrefix(const char *prefix) { linePrefix.store(prefix); }

void holdFreeText() { holding = true; }

void releaseFreeText() {
    if (!holding) return;
    holding = false;
    for (const std::string &line : heldLines) printNow(line);
    heldLines.clear();
    std::fflush(stdout);
}
