#include "frontend/eval_command.h"

#include <cstdio>
#include <memory>

#include "board/position.h"
#include "eval/evaluation_breakdown.h"
#include "eval/evaluation_preparation.h"
#include "eval/evaluation_state.h"
#include "eval/search_board.h"
#include "frontend/engine_thread.h"

void evalCommand(Engine &engine) {
    Position root;
    int side;
    {
        // A search may be playing its move into the game right now.
        LockGuard guard(engine.thread.gameLock);
        root = engine.game.workPosition;
        side = engine.game.sideToMove;
    }
    // A state of its own, as a search has: a running search keeps its board and tables.
    auto state = std::make_unique<EvaluationState>();
    state->weights = engine.weights;
    state->pawnTable = &engine.tables.pawns;
    computeKeys(root);
    prepareEvaluation(*state, root);
    state->tables.setRootDrawScore(side, engine.config.drawScore);
    fillSearchBoard(state->board, root);
    NodeState node = nodeStateOf(root);
    const EvaluationBreakdown breakdown = evaluationBreakdown(*state, side == BLACK ? 1 : 0, node);
    std::fputs(formatBreakdown(breakdown).c_str(), stdout);
    std::fflush(stdout);
}
