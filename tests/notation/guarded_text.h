// A text whose ending 0 is the last byte before an unreadable page, so that a reader running past
// the end of its input crashes in every build, not only under the address sanitizer.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>

class GuardedText {
public:
    explicit GuardedText(const std::string &text) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t readable = (text.size() + 1 + page - 1) / page * page;
        size_ = readable + page;
        void *area = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area == MAP_FAILED) throw std::runtime_error("mmap failed");
        base_ = static_cast<char *>(area);
        mprotect(base_ + readable, page, PROT_NONE);
        text_ = base_ + readable - (text.size() + 1);
        std::memcpy(text_, text.c_str(), text.size() + 1);
    }
    ~GuardedText() { munmap(base_, size_); }
    GuardedText(const GuardedText &) = delete;
    GuardedText &operator=(const GuardedText &) = delete;

    char *get() { return text_; }

private:
    char *base_ = nullptr;
    char *text_ = nullptr;
    size_t size_ = 0;
};
