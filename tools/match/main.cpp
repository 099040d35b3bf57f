// torvane-match: plays games between two engines over UCI or xboard, with the project's own board
// library as the arbiter, and reports the score, the Elo, an SPRT and every fault of the engines.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "arbiter.h"
#include "match_options.h"
#include "match_runner.h"
#include "tool_main.h"

int toolMain(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "-help" || args[0] == "--help" || args[0] == "-h") {
        std::fputs(matchUsage(), args.empty() ? stderr : stdout);
        return args.empty() ? 1 : 0;
    }
    MatchOptions options;
    std::string error;
    if (!parseMatchOptions(args, options, error)) {
        std::fprintf(stderr, "torvane-match: %s\n%s", error.c_str(), matchUsage());
        return 1;
    }
    // A write to an engine that has ended must not end the runner.
    std::signal(SIGPIPE, SIG_IGN);
    // The tables every game record shares are built once, before the threads.
    { Arbiter first; }
    MatchRunner runner(options);
    return runner.run();
}
