// The protocol log of one engine in one game: every line sent (">"), received ("<"), read from its
// error stream ("!") and the runner's own notes ("#"), each after the seconds since the log began.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class ProtocolLog {
public:
    ProtocolLog() = default;
    ~ProtocolLog() { close(); }
    ProtocolLog(const ProtocolLog &) = delete;
    ProtocolLog &operator=(const ProtocolLog &) = delete;

    // Starts a file (an empty path keeps no log); the clock starts now either way.
    void open(const std::string &path);
    void close();
    void write(char direction, const std::string &text);

private:
    std::FILE *file_ = nullptr;
    int64_t startMs_ = 0;
};
