// The entry of each command-line tool under tools/. The tool's program is only a main() that calls
// it (tools/tool_main.cpp), so a fuzz target can link the tool's sources and run it in-process
// just as the command line would.
#pragma once

int toolMain(int argc, char **argv);
