// Writes the engine's built-in evaluation weights as a weights file, or checks a weights file as the
// engine reads it.
//
//   torvane-weights [PATH]       the built-in weights, to PATH or to standard output
//   torvane-weights --check FILE  "ok", or the line the engine refuses and why (exit status 1)

#include <cstdio>
#include <cstring>
#include <string>

#include "eval/evaluation_weights.h"
#include "eval/weights_file.h"
#include "tool_main.h"

int toolMain(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
        EvaluationWeights weights = BUILTIN_WEIGHTS;
        std::string error;
        if (!readWeightsFile(argv[2], weights, error)) {
            std::fprintf(stderr, "torvane-weights: %s\n", error.c_str());
            return 1;
        }
        std::puts("ok");
        return 0;
    }
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fputs("usage: torvane-weights [PATH] | --check FILE\n", stderr);
        return 2;
    }
    if (argc == 2) {
        if (!writeWeightsFile(argv[1], BUILTIN_WEIGHTS)) {
            std::fprintf(stderr, "torvane-weights: cannot write %s\n", argv[1]);
            return 1;
        }
        return 0;
    }
    std::fputs(formatWeights(BUILTIN_WEIGHTS).c_str(), stdout);
    return 0;
}
