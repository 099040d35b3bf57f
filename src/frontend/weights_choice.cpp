/*
 * Reads the weights into a local copy first, so that a refused file returns before the search is
 * stopped or anything the engine holds is changed.
 */
#include "frontend/weights_choice.h"

#include "eval/weights_file.h"
#include "frontend/engine_tables.h"
#include "frontend/engine_thread.h"

bool chooseWeightsFile(Engine &engine, const std::string &name) {
    EvaluationWeights weights = BUILTIN_WEIGHTS;
    std::string error;
    if (!name.empty() && !readWeightsFile(name, weights, error)) {
        engine.freeText.printf("%s; the weights stay as they were", error.c_str());
        return false;
    }
    stopAndWait(engine.thread);
    engine.weights = weights;
    engine.config.weightsFile = name;
    clearTables(engine.tables);
    return true;
}
