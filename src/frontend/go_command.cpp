#include "frontend/go_command.h"

#include <cstdio>
#include <utility>

#include "board/game.h"
#include "frontend/clock_settings.h"
#include "frontend/engine_thread.h"
#include "frontend/result_report.h"
#include "frontend/shared_flags.h"
#include "frontend/time_allocation.h"
#include "frontend/uci_commands.h"
#include "search/time_control.h"

namespace {

// The pause before a book reply costs nothing worth counting above half a minute.
constexpr int64_t BOOK_PAUSE_CLOCK_MS = 30000;

// xboard's fixed searches over the time allocation; they stand until "level" or "new". So does a
// node clock, until "new".
void applyXboardGo(const ClockSettings &clock, SearchLimits &limits, ReplyRequest &request) {
    if (clock.fixedMoveMs > 0)
        limits.softBudget = limits.hardBudget = fixedMoveBudget(clock.fixedMoveMs, clock.moveOverheadMs);
    if (clock.fixedDepth > 0) limits.depth = clock.fixedDepth;
    limits.nodeRate = clock.nodeRate;
    request.bookPause = clock.engineClock > BOOK_PAUSE_CLOCK_MS;
}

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
    if (engine.game.resultState != GAME_ON && !uci) return;
    if (!uci && !engine.analyzeMode.load()) {
        // A game whose result the engine has given is over for it; a draw that the position allows
        // is claimed now that the engine is to move.
        if (engine.game.resultClaimed) return;
        if (engine.game.claimableDraw != MOVE_OK) {
            claimResult(engine, engine.game.claimableDraw, "");
            return;
        }
    }
    ReplyRequest request;
    SearchLimits limits;
    if (uci) {
        limits = readUciGo(engine, line, request);
    } else {
        allocateTime(engine.clock, engine.game.currentPly, engine.analyzeMode.load(), limits);
        if (!engine.analyzeMode.load()) applyXboardGo(engine.clock, limits, request);  // an analysis stays unlimited
    }
    engine.forceMode = false;
    engine.thread.context->stops.abort.store(0);
    engine.thread.limits = std::move(limits);
    startEngineThread(engine, request);
}
