// Which weights the engine's evaluation uses: the built-in ones or a weights file's, chosen by the
// configuration file, UCI's option WeightsFile and xboard's option of the same name.
#pragma once

#include <string>

#include "frontend/engine.h"

// An empty name chooses the built-in weights. A file that cannot be read or is refused leaves the
// weights as they were and says why; otherwise its weights count from the next search on. Waits
// for a running search to end first, and clears the tables, whose scores were made with the old
// weights.
bool chooseWeightsFile(Engine &engine, const std::string &name);
