#include "frontend/go_command.h"

#include <algorithm>
#include <cstdio>

#include "board/game.h"
#include "frontend/clock_settings.h"
#include "frontend/engine_thread.h"
#include "frontend/shared_flags.h"
#include "frontend/uci_commands.h"
#include "search/time_control.h"

namespace {

// The pause before a book reply costs nothing worth counting above half a minute.
constexpr int64_t BOOK_PAUSE_CLOCK_MS = 30000;

}  // namespace

void goCommand(Engine &engine, const std::string &line) {
    if (engineBusy.load()) {
        // A thread still thinking about its reply keeps thinking. One that has given it is only
        // pondering, or ending just now: it makes way for this search.
        if (!engineReplyGiven(engine.thread)) return;
        stopAndWait(engine.thread);
    }
    const bool uci = engine.uciMode.load();
    if (uci && engine.uciPositionRefused) {
        std::printf("bestmove 0000\n");
        std::fflush(stdout);
        return;
    }
    // Under UCI the thread answers a position without moves itself; xboard has had the result line.
    if (engine.game.resultState != 0 && !uci) return;
    UciSearchLimits limits;
    if (uci) limits = readUciClock(engine, line);
    engine.forceMode = false;
    abortSearch.store(0);
    GoLimits &goLimits = engine.thread.limits;
    allocateTime(engine.clock, engine.game.currentPly, engine.analyzeMode.load(), goLimits);
    ReplyRequest request;
    if (uci) {
        applyUciSearchLimits(goLimits, limits);
        request.infinite = limits.infinite;
        if (limits.ponder) {
            // The interface's clock runs only from the ponderhit: until then no budget counts.
            request.ponder = true;
            request.heldTarget = goLimits.moveTimeTarget;
            request.heldLimit = goLimits.moveTimeLimit;
            goLimits.moveTimeTarget = goLimits.moveTimeLimit = UNLIMITED_BUDGET;
        }
    } else if (!engine.analyzeMode.load()) {
        // xboard's fixed searches stand until "level" or "new"; an analysis stays unlimited.
        if (engine.clock.fixedMoveMs > 0)
            goLimits.moveTimeTarget = goLimits.moveTimeLimit =
                std::max<int64_t>(engine.clock.fixedMoveMs - engine.clock.moveOverheadMs, 1);
        if (engine.clock.fixedDepth > 0) goLimits.depthLimit = engine.clock.fixedDepth;
        request.bookPause = engine.clock.engineClock > BOOK_PAUSE_CLOCK_MS;
    }
    startEngineThread(engine, request);
}
