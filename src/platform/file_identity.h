// What tells one state of an open file from another: the file itself, its size and when it was
// last written.
#pragma once

#include <cstdint>
#include <cstdio>

struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t modifiedNs = 0;
    bool operator==(const FileIdentity &) const = default;
};

// The open file's identity; a size of -1 when the system cannot tell.
FileIdentity fileIdentity(std::FILE *file);
