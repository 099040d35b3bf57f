/*
 * Resolves the executable's link under /proc once, on the first call, and keeps the path up to its
 * last slash; a failed read gives "./".
 */
#include "platform/module_directory.h"

#include <unistd.h>

#include <climits>

const std::string &moduleDirectory() {
    static const std::string directory = [] {
        char path[PATH_MAX + 1];
        ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
        if (length <= 0) return std::string("./");
        std::string full(path, static_cast<size_t>(length));
        size_t slash = full.rfind('/');
        return slash == std::string::npos ? std::string("./") : full.substr(0, slash + 1);
    }();
    return directory;
}
