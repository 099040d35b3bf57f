/*
 * Asks the system about the stream's descriptor; a null file or failed query returns the default
 * identity with size -1.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

FileIdentity fileIdentity(std::FILE *file) {
    FileIdentity identity;
    struct stat status;
    if (file == nullptr || fstat(fileno(file), &status) != 0) return identity;
    identity.device = static_cast<uint64_t>(status.st_dev);
    identity.inode = static_cast<uint64_t>(status.st_ino);
    identity.size = static_cast<int64_t>(status.st_size);
    // Whole seconds and the nanosecond remainder are joined, so writes within one second can
    // differ.
    identity.modifiedNs = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return identity;
}
