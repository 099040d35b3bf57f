#include "frontend/start_up.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "board/game.h"
#include "frontend/clock_settings.h"
#include "frontend/configuration.h"
#include "frontend/engine_thread.h"
#include "frontend/shared_flags.h"
#include "notation/fen.h"
#include "notation/game_file.h"
#include "search/transposition_table.h"
#include "tablebase/tablebase_glue.h"

namespace {

void failFile() {
    std::puts("fichier??");
    std::fflush(stdout);
    std::exit(1);
}

}  // namespace

void startUp(Engine &engine, int argc, char **argv) {
    Configuration &config = engine.config;
    readConfig(config);
    bool batch = false;
    bool tableSized = false;
    for (int i = 1; i < argc; ++i) {
        const char *word = argv[i];
        if (word[0] != '-' || word[1] == '\0') continue;
        const char *value = word + 2;
        switch (word[1]) {
        case 'd': config.tablebasePath = value; break;
        case 'h': config.hashExponent = clampHashExponent(std::strtol(value, nullptr, 10)); break;
        case 't': {
            long long seconds = std::strtoll(value, nullptr, 10);
            if (seconds > 0) {
                // Far beyond any game the budget is thirty days, the most the search is ever given.
                engine.thread.limits.moveTimeTarget = engine.thread.limits.moveTimeLimit = int64_t{1000} * std::min(seconds, 2592000LL);
            } else {
                std::puts("temps??");
                std::fflush(stdout);
            }
            break;
        }
        case 'f':
            // The table is sized with the exponent known at this point; a later "-h" comes too late.
            allocateTables(tableRequestBytes(config));
            tableSized = true;
            if (loadGameFile(engine.game, value) < 0) failFile();
            batch = true;
            break;
        case 'p':
            if (readPositionFile(engine.game, value) < 0) failFile();
            batch = true;
            break;
        default: break;
        }
    }
    if (!tableSized && allocateTables(tableRequestBytes(config)) < 0) std::exit(1);
    if (!batch) return;
    tbInit(config.tablebasePath, config.tablebaseCacheBytes);
    postThinking.store(1);
    think(engine);
    std::fflush(stdout);
    std::exit(0);
}
