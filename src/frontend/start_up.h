// From process start to the first command: configuration, command-line options, table size,
// and the batch mode that searches a loaded game or position once.
#pragma once

#include "frontend/engine.h"

// Returns for an interactive run; ends the process itself in batch mode and on failures.
void startUp(Engine &engine, int argc, char **argv);
