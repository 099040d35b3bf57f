// torvane-bench: the engine's measurements from the command line (frontend/bench.h).
//
//   torvane-bench [DEPTH]              the bench, whose node count is the search's signature
//   torvane-bench --speed [SECONDS]    the speed check's positions for a fixed time each
//   torvane-bench --threads N [DEPTH]  the same positions to a depth on N threads

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/bench.h"
#include "search/helper_pool.h"
#include "tool_main.h"

namespace {

int fail(const std::string &message) {
    std::fprintf(stderr, "torvane-bench: %s\n", message.c_str());
    return 2;
}

// A whole decimal number within the bounds, or false.
bool readBounded(const char *text, long low, long high, int &value) {
    char *end = nullptr;
    const long read = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || read < low || read > high) return false;
    value = static_cast<int>(read);
    return true;
}

}  // namespace

int toolMain(int argc, char **argv) {
    const bool speed = argc > 1 && std::strcmp(argv[1], "--speed") == 0;
    int threads = 0;
    int depth = BENCH_DEPTH;
    if (speed) {
        --argc;
        ++argv;
        depth = 2;
    } else if (argc > 2 && std::strcmp(argv[1], "--threads") == 0) {
        if (!readBounded(argv[2], 1, MAX_HELPERS + 1, threads))
            return fail(std::string("threads must be 1 to 64: ") + argv[2]);
        depth = THREADS_CHECK_DEPTH;
        argc -= 2;
        argv += 2;
    }
    if (argc > 2) return fail("usage: torvane-bench [DEPTH] | --speed [SECONDS] | --threads N [DEPTH]");
    if (argc == 2) {
        if (speed && !readBounded(argv[1], 1, 600, depth))
            return fail(std::string("seconds must be 1 to 600: ") + argv[1]);
        if (!speed && !readBounded(argv[1], 1, MAX_BENCH_DEPTH, depth))
            return fail(std::string("depth must be 1 to 59: ") + argv[1]);
    }
    if (speed) return runSpeedCheck(depth);
    if (threads > 0) return runThreadsCheck(threads, depth);
    return runBench(depth);
}
