/*
 * Reads the executable's path from /proc/self/exe once per process, and derives the data folder
 * from it by text alone, without checking that it exists.
 */
#include "platform/module_directory.h"

#include <unistd.h>

#include <climits>

const std::string &moduleDirectory() {
    static const std::string directory = [] {
        char path[PATH_MAX + 1];
        // readlink writes no terminating zero, so the string is built from the returned length.
        ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
        if (length <= 0) return std::string("./");
        std::string full(path, static_cast<size_t>(length));
        size_t slash = full.rfind('/');
        return slash == std::string::npos ? std::string("./") : full.substr(0, slash + 1);
    }();
    return directory;
}

const std::string &shareDirectory() {
    static const std::string directory = [] {
        std::string prefix = moduleDirectory();
        // "/opt/x/bin/" loses its slash, then "/bin", leaving "/opt/x"; "./" becomes ".", which
        // has no slash and gives "..".
        if (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
        const size_t slash = prefix.rfind('/');
        prefix = slash == std::string::npos ? std::string("..") : prefix.substr(0, slash);
        return prefix + "/share/torvane/";
    }();
    return directory;
}
