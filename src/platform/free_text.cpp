/*
 * Sends notices to standard output, or queues them while holding is on. The prefix is read when a
 * line is written, not when it is queued, so held lines carry the one set before release.
 */
#include "platform/free_text.h"

#include <cstdarg>
#include <cstdio>

void FreeText::printNow(const std::string &text) {
    std::fputs(prefix_.load(), stdout);
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
}

void FreeText::print(const std::string &text) {
    if (holding_) {
        heldLines_.push_back(text);
        return;
    }
    printNow(text);
    std::fflush(stdout);
}

void FreeText::printf(const char *format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) return;
    if (static_cast<size_t>(length) < sizeof buffer) {
        print(buffer);
        return;
    }
    // A long path or command line: format again into a buffer that holds it all.
    std::string text(static_cast<size_t>(length), '\0');
    // The first vsnprintf used up the argument list, so it is started again; size() + 1 counts the
    // string's own terminator.
    va_start(args, format);
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    print(text);
}

void FreeText::release() {
    if (!holding_) return;
    holding_ = false;
    for (const std::string &line : heldLines_) printNow(line);
    heldLines_.clear();
    std::fflush(stdout);
}
