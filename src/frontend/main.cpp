#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/draw_rules.h"
#include "board/game.h"
#include "frontend/bench.h"
#include "frontend/command_loop.h"
#include "frontend/configuration.h"
#include "frontend/engine.h"
#include "frontend/game_log.h"
#include "frontend/start_up.h"
#include "platform/free_text.h"
#include "platform/signals.h"
#include "tablebase/tablebase_glue.h"

int main(int argc, char **argv) {
    // "torvane bench" as test farms run it: the bench alone, with no game log, configuration or
    // protocol.
    if (argc == 2 && std::strcmp(argv[1], "bench") == 0) return runBench(BENCH_DEPTH);
    ignoreInterrupts();
    Game game;
    constructGame(game);
    // The start-up may end the program (a batch search, a bad option): the table files are closed
    // then too.
    std::atexit(tbRelease);
    refreshLegalMoves(game);
    Engine engine(game);
    openGameLog(engine.log, argc > 0 ? argv[0] : "torvane");
    startUp(engine, argc, argv);
    // The banner names the engine as the protocols' handshakes do.
    std::printf("%s\n(c) the Torvane authors; a chess engine for xboard and UCI interfaces\n", ENGINE_NAME);
    std::fflush(stdout);
    // The tablebase lines wait for the first command, which tells whether they are to be UCI text.
    engine.freeText.hold();
    tbInit(engine.config.tablebasePath, engine.config.tablebaseCacheBytes, engine.freeText);
    runCommandLoop(engine);
    destroyGame(game);
    return 0;
}
