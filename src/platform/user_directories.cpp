/*
 * Builds the per-user paths from the environment anew on each call without touching the disk;
 * creating and testing folders is left to separate functions that take a path.
 */
#include "platform/user_directories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// $VARIABLE/torvane/, else $HOME/FALLBACK/torvane/; relative paths are ignored, as the convention
// asks.
std::string userDirectory(const char *variable, const char *fallback) {
    const char *base = std::getenv(variable);
    if (base != nullptr && base[0] == '/') return std::string(base) + "/torvane/";
    const char *home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/" + fallback + "/torvane/";
    return std::string();
}

}  // namespace

std::string userConfigDirectory() { return userDirectory("XDG_CONFIG_HOME", ".config"); }

std::string userDataDirectory() { return userDirectory("XDG_DATA_HOME", ".local/share"); }

bool makeDirectories(const std::string &path) {
    if (path.empty()) return false;
    // Starting at 1 skips a leading slash, which would give an empty part; "/a/b/" makes "/a",
    // then "/a/b", and stops at the final slash.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos || slash + 1 == path.size()) break;
    }
    // mkdir reports EEXIST for a plain file too, so only this check tells that the path is a
    // directory.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool directoryWritable(const std::string &path) { return access(path.c_str(), W_OK) == 0; }
