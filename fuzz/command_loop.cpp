// The command loop fed arbitrary lines on its standard input, as a GUI would send them. Every run
// starts from a fresh game with default settings and ends at the end of its input, which stops any
// search the lines started. The lines may start searches, ponder, analyse, edit, switch to UCI;
// the engine thread and the timer run for real beside the loop.
//
// Kept out of the run, so that it cannot wander off or exhaust the machine: memory requests above
// 64 MiB (their limits have tests of their own) and file or tablebase names that leave the run's
// scratch directory.
#include <unistd.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "frontend/clock_settings.h"
#include "frontend/command_loop.h"
#include "frontend/configuration.h"
#include "frontend/engine.h"
#include "frontend/engine_tables.h"
#include "frontend/engine_thread.h"
#include "frontend/game_log.h"
#include "frontend/shared_flags.h"
#include "support/fuzz_support.h"

namespace {

constexpr long LARGEST_REQUEST_MEGABYTES = 64;

std::string upper(const std::string &text) {
    std::string u = text;
    for (char &c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// The number after the last blank-separated word of the line, or 0.
long lastNumber(const std::string &line) {
    size_t end = line.find_last_not_of(" \t\r");
    if (end == std::string::npos) return 0;
    size_t start = line.find_last_of(" \t", end);
    return std::strtol(line.c_str() + (start == std::string::npos ? 0 : start + 1), nullptr, 10);
}

bool keepLine(const std::string &line) {
    const std::string u = upper(line);
    const size_t lead = u.find_first_not_of(" \t");
    const std::string word = lead == std::string::npos ? "" : u.substr(lead);
    if (word.rfind("MEMORY", 0) == 0)
        return std::strtol(line.c_str() + lead + 6, nullptr, 10) <= LARGEST_REQUEST_MEGABYTES;
    if (u.find("HASH") != std::string::npos) return lastNumber(line) <= LARGEST_REQUEST_MEGABYTES;
    if (word.rfind("PARTIE", 0) == 0 || word.rfind("EGTPATH", 0) == 0)
        return line.find('/') == std::string::npos && line.find("..") == std::string::npos;
    return true;
}

std::string scratchDirectory;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Replies go nowhere; the fuzzer reports on standard error.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) fuzzFail("cannot silence standard output");
    const char *tmp = std::getenv("TMPDIR");
    scratchDirectory =
        std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/torvane-fuzz-loop-" + std::to_string(getpid());
    std::string make = "mkdir -p '" + scratchDirectory + "'";
    if (std::system(make.c_str()) != 0 || chdir(scratchDirectory.c_str()) != 0) fuzzFail("no scratch directory");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string script;
    std::string text(reinterpret_cast<const char *>(data), size);
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (keepLine(line)) script += line + "\n";
        at = end + 1;
    }

    // A fresh game and the settings of a fresh start.
    ScopedGame fresh;
    Game &game = fresh.game;
    const auto engine = std::make_unique<Engine>(game);
    resizeTables(engine->tables, 1048576);
    const std::string input = "NEW\n" + script;
    const std::string &path = writeInputFile(reinterpret_cast<const uint8_t *>(input.data()), input.size());
    if (std::freopen(path.c_str(), "r", stdin) == nullptr) fuzzFail("cannot read the script as standard input");

    // The game log is written as in a real run, and started afresh so that it stays small.
    const std::string logBase = scratchDirectory + "/torvane";
    std::remove((logBase + ".log").c_str());
    openGameLog(engine->log, logBase.c_str());

    runCommandLoop(*engine);
    closeGameLog(engine->log);

    if (engineBusy.load() != 0) fuzzFail("the engine thread still runs after the loop ended");
    checkBoardConsistent(game, "after the command loop");
    if (game.resultState != 1) checkLegalList(game, "after the command loop");
    return 0;
}
