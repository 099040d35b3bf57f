#include "frontend/go_command.h"

#include <algorithm>

#include "board/game.h"
#include "frontend/clock_settings.h"
#include "frontend/engine_thread.h"
#include "frontend/shared_flags.h"
#include "frontend/uci_commands.h"
#include "search/time_control.h"

void goCommand(const std::string &line, bool &forceMode) {
    if (engineBusy.load() || game.resultState != 0) return;
    UciSearchLimits limits;
    if (uciMode.load()) limits = readUciClock(line);
    forceMode = false;
    abortSearch.store(0);
    allocateTime(game);
    if (uciMode.load()) {
        applyUciSearchLimits(limits);
    } else if (!analyzeMode.load()) {
        // xboard's fixed searches stand until "level" or "new"; an analysis stays unlimited.
        if (clockSettings.fixedMoveMs > 0)
            game.moveTimeTarget = game.moveTimeLimit =
                std::max<int64_t>(clockSettings.fixedMoveMs - clockSettings.moveOverheadMs, 1);
        if (clockSettings.fixedDepth > 0) game.depthLimit = clockSettings.fixedDepth;
    }
    startEngineThread();
}
