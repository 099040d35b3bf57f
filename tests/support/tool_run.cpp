#include "tool_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "engine_process.h"

ToolRun runTool(const std::string &tool, const std::string &arguments) {
    // ctest runs tests in parallel processes: each run gets files of its own.
    ScratchDir streams;
    const std::string command = std::string(TORVANE_BINARY_DIR) + "/" + tool + " " + arguments + " >" +
                                streams.file("stdout") + " 2>" + streams.file("stderr");
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, streams.read("stdout"), streams.read("stderr")};
}
