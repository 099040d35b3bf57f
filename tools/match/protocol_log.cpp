/*
 * Stamps each line with the time since open and writes it to the file; without a file, write does
 * nothing.
 */
#include "protocol_log.h"

#include "platform/clock.h"

void ProtocolLog::open(const std::string &path) {
    close();
    startMs_ = monotonicMs();
    if (!path.empty()) file_ = std::fopen(path.c_str(), "w");
}

void ProtocolLog::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

void ProtocolLog::write(char direction, const std::string &text) {
    if (file_ == nullptr) return;
    const int64_t ms = monotonicMs() - startMs_;
    std::fprintf(file_, "%lld.%03lld %c %s\n", static_cast<long long>(ms / 1000), static_cast<long long>(ms % 1000),
                 direction, text.c_str());
    // Flushed line by line, so the log survives a crash of the runner.
    std::fflush(file_);
}
