#include "search/quiescence.h"

#include "eval/evaluation.h"
#include "eval/search_board.h"
#include "search/child_prefetch.h"
#include "search/move_pick.h"
#include "search/node_search.h"
#include "search/principal_variation.h"
#include "search/search_context.h"
#include "search/search_move_generator.h"

namespace {

// A capture is skipped when the evaluation, its victim and this margin together stay below alpha.
constexpr int DELTA_MARGIN = 1000;
// What a promotion adds to the gain of its move: the queen for the pawn, and then some.
constexpr int PROMOTION_GAIN = 4000;

}  // namespace

template <int Side>
int quiescence(SearchContext &ctx, Move move, int depth, int alpha, int beta, NodeState &node) {
    constexpr int Enemy = Side ^ 1;
    EvaluationState &state = ctx.eval;
    const SearchBoard &b = state.board;
    const int ply = node.searchPly;
    const int alphaArgument = alpha;

    // Stand pat.
    if (ply == MAX_PLY) return evaluate(state, Side, node);
    const int e = evaluate(state, Side, node);
    if (e > alpha) {
        if (e >= beta) return e;
        alpha = e;
    }

    ScoredMove *const list = ctx.plyMoves[ply];
    ScoredMove *const end = generateCaptures<Side>(b, list, move);
    if (end == nullptr) return ILLEGAL_SCORE;
    if (end == list) return e;
    // Every child evaluates first thing: their entries are fetched together, not one at a time.
    for (const ScoredMove *m = list; m != end; ++m)
        prefetchChildEvaluation<Enemy>(state, node, moveFrom(m->move), moveTo(m->move));

    for (ScoredMove *next = list; next != end; ++next) {
        const ScoredMove picked = pickBestEntry(next, end);
        const Move m = picked.move;

        // Delta pruning.
        int gain = moveKind(m) == MOVE_EN_PASSANT ? PAWN_VALUE : b.pieceValue[b.board[moveTo(m)]];
        if (isPromotion(m)) gain += PROMOTION_GAIN;
        if (e + DELTA_MARGIN + gain < alpha) continue;

        const int v = -searchNode<Enemy>(ctx, m, CHECK_LEGALITY | EVAL_FETCHED, depth - ONE_PLY, -beta, -alpha, &node);
        if (v == -ILLEGAL_SCORE) continue;
        if (v > alpha) {
            if (beta - alphaArgument > 1) spliceLine(ctx.pv, ply - 1);
            if (v >= beta) return v;
            alpha = v;
        }
    }
    return alpha;
}

template int quiescence<WHITE>(SearchContext &, Move, int, int, int, NodeState &);
template int quiescence<BLACK>(SearchContext &, Move, int, int, int, NodeState &);
