// The node search: a move played and the position after it searched by alpha-beta, in full width
// while depth is left and by quiescence below the horizon, one instance for each side to move. Also
// the node flags, the ply limit and the stop that ends a search from within its nodes.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "eval/evaluation_preparation.h"
#include "search/score.h"

struct SearchContext;

inline constexpr int MAX_PLY = 59;

// Node flags.
inline constexpr int CHECK_LEGALITY = 0x2;
inline constexpr int FIRST_MOVE = 0x8;
inline constexpr int TEST_ONLY = 0x10;
// The parent has fetched the node's evaluation cache entry already.
inline constexpr int EVAL_FETCHED = 0x20;
inline constexpr int NULL_LINE = 0x80;
inline constexpr int REDUCED_LINE = 0x800;
inline constexpr int REDUCED_MOVE = 0x4000;

// Depth comes in two units, and the names say which. A depth (depth, ..._DEPTH, the nodes' depth
// argument) counts 1/256 plies, ONE_PLY to the ply; whole plies are named plies or ..._PLIES (the
// iteration depths, the depth limit and the table's stored depth are in plies too). ply alone is a
// node's distance from the root.
inline constexpr int ONE_PLY = 256;
// The whole plies of a depth, rounded down: a depth below the horizon gives -1 or less.
inline constexpr int pliesOf(int depth) { return depth >> 8; }

// Thrown at the entry of a node once its context's abort signal is raised; caught at the driver's
// abort point.
struct SearchAborted {};

// Side is the side to move in the node; the move is the other side's (0 for a null move), played
// here on the context's board and taken back before the return. Returns
// the score from the point of view of the side to move, ILLEGAL_SCORE for an illegal move, and 0
// for a legal move under TEST_ONLY.
template <int Side>
int searchNode(SearchContext &ctx, Move move, int flags, int depth, int alpha, int beta, const NodeState *parent);

// The same for a side known only at run time: searchNodeWhite searches the position after a Black
// move, searchNodeBlack the reverse.
inline int searchNodeWhite(SearchContext &ctx, Move move, int flags, int depth, int alpha, int beta,
                           const NodeState *parent) {
    return searchNode<WHITE>(ctx, move, flags, depth, alpha, beta, parent);
}
inline int searchNodeBlack(SearchContext &ctx, Move move, int flags, int depth, int alpha, int beta,
                           const NodeState *parent) {
    return searchNode<BLACK>(ctx, move, flags, depth, alpha, beta, parent);
}

// The position after one root move searched to the given plies with the window, from the replying
// side's view (the driver turns it to the root side's). side is the root's side to move.
int searchAfterRootMove(SearchContext &ctx, int side, Move move, int flags, int plies, int alpha, int beta,
                        const Position &root);

// A draw's worth to the side to move.
template <int Side>
inline int drawValue(const EvaluationTables &tables) {
    return Side == WHITE ? tables.whiteDrawScore : -tables.whiteDrawScore;
}
