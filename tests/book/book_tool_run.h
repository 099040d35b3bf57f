// Running the book tool as a program from a scratch directory, and the bytes of the files it reads
// and writes.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace booktool {

namespace fs = std::filesystem;
using Bytes = std::string;

struct Scratch {
    std::string path;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "torvane-book-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    std::string file(const std::string &name) const { return path + "/" + name; }
    std::string read(const std::string &name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void write(const std::string &name, const std::string &bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
};

struct ToolRun {
    int status;
    std::string out, err;
};

inline ToolRun runTool(const Scratch &dir, const std::string &arguments) {
    std::string command = std::string(TORVANE_BINARY_DIR) + "/torvane-book " + arguments + " >" +
                          dir.file("stdout") + " 2>" + dir.file("stderr");
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.read("stdout"), dir.read("stderr")};
}

// A Polyglot entry: big-endian key, move (to in bits 0-5, from in 6-11), weight, learn.
inline Bytes polyglotEntry(uint64_t key, int from, int to, unsigned weight) {
    Bytes bytes(16, '\0');
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(key >> (56 - 8 * i));
    unsigned move = static_cast<unsigned>(to | (from << 6));
    bytes[8] = static_cast<char>(move >> 8);
    bytes[9] = static_cast<char>(move & 0xFF);
    bytes[10] = static_cast<char>(weight >> 8);
    bytes[11] = static_cast<char>(weight & 0xFF);
    return bytes;
}

// Published keys of the Polyglot format.
constexpr uint64_t StartKey = 0x463b96181691fc9cULL, E4Key = 0x823c9b50fd114196ULL, E4D5Key = 0x0756b94461c50fb0ULL,
                   E4D5E5Key = 0x662fafb965db29d4ULL, E4D5E5F5Key = 0x22a48b5a8e47ff78ULL;

}  // namespace booktool
