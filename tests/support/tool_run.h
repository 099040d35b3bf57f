// The command-line tools of the build (torvane-perft, torvane-book, torvane-bench) run as programs.
#pragma once

#include <string>

struct ToolRun {
    int status;  // the exit status; -1 when the tool did not exit by itself
    std::string out, err;
};

// Runs the tool from the build directory with the arguments (words as the shell splits them) and
// collects what it printed on each stream.
ToolRun runTool(const std::string &tool, const std::string &arguments);
