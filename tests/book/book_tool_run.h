// Running the book tool as a program, and the bytes of the Polyglot files it reads.
#pragma once

#include <cstdint>
#include <string>

#include "support/engine_process.h"
#include "support/tool_run.h"

namespace booktool {

using Bytes = std::string;

inline ToolRun runBook(const std::string &arguments) { return runTool("torvane-book", arguments); }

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
