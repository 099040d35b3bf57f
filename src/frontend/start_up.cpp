#include "frontend/start_up.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "board/game.h"
#include "frontend/clock_settings.h"
#include "frontend/configuration.h"
#include "frontend/engine_tables.h"
#include "frontend/engine_thread.h"
#include "frontend/weights_choice.h"
#include "notation/fen.h"
#include "notation/game_file.h"
#include "tablebase/tablebase_glue.h"

namespace {

constexpr int64_t MS_PER_SECOND = 1000;

void failFile() {
    std::puts("fichier??");
    std::fflush(stdout);
    std::exit(1);
}

// "-t": the seconds a batch search is given.
void readSearchTime(SearchLimits &limits, const char *value) {
    long long seconds = std::strtoll(value, nullptr, 10);
    if (seconds > 0) {
        // Far beyond any game the budget is thirty days, the most the search is ever given.
        const int64_t capped = std::min<int64_t>(seconds, UNLIMITED_BUDGET / MS_PER_SECOND);
        limits.softBudget = limits.hardBudget = MS_PER_SECOND * capped;
    } else {
        std::puts("temps??");
        std::fflush(stdout);
    }
}

// What the command line asks for, in its order; true when it loaded a game or position to search
// once. tableSized tells whether the table was sized on the way.
bool readCommandLine(Engine &engine, int argc, char **argv, bool &tableSized) {
    Configuration &config = engine.config;
    bool batch = false;
    for (int i = 1; i < argc; ++i) {
        const char *word = argv[i];
        if (word[0] != '-' || word[1] == '\0') continue;
        const char *value = word + 2;
        switch (word[1]) {
            case 'd':
                config.tablebasePath = value;
                break;
            case 'h':
                config.hashExponent = clampHashExponent(std::strtol(value, nullptr, 10));
                break;
            case 'c':
                config.threads.store(clampThreads(std::strtol(value, nullptr, 10)));
                break;
            case 't':
                readSearchTime(engine.thread.limits, value);
                break;
            case 'f':
                // The table is sized with the exponent known at this point; a later "-h" comes too late.
                resizeTables(engine.tables, tableRequestBytes(config));
                tableSized = true;
                if (loadGameFile(engine.game, value) < 0) failFile();
                batch = true;
                break;
            case 'p':
                if (readPositionFile(engine.game, value) < 0) failFile();
                batch = true;
                break;
            default:
                break;
        }
    }
    return batch;
}

// The batch mode: one search of the loaded game with its thinking shown, and the end of the process.
[[noreturn]] void searchOnce(Engine &engine) {
    tbInit(engine.config.tablebasePath, engine.config.tablebaseCacheBytes, engine.freeText);
    engine.postThinking.store(true);
    attachHelpers(engine);
    think(engine);
    std::fflush(stdout);
    std::exit(0);
}

}  // namespace

void startUp(Engine &engine, int argc, char **argv) {
    readConfig(engine.config);
    bool tableSized = false;
    const bool batch = readCommandLine(engine, argc, argv, tableSized);
    if (!tableSized && resizeTables(engine.tables, tableRequestBytes(engine.config)) < 0) std::exit(1);
    if (!engine.config.weightsFile.empty() && !chooseWeightsFile(engine, engine.config.weightsFile))
        engine.config.weightsFile.clear();
    if (batch) searchOnce(engine);
}
