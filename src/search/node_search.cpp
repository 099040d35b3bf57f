#include "search/node_search.h"

#include <algorithm>

#include "board/draw_rules.h"
#include "board/move_tables.h"
#include "eval/evaluation.h"
#include "eval/evaluation_cache.h"
#include "eval/pawn_hash_table.h"
#include "eval/search_board.h"
#include "search/child_prefetch.h"
#include "search/move_pick.h"
#include "search/ordering_tables.h"
#include "search/principal_variation.h"
#include "search/quiescence.h"
#include "search/search_context.h"
#include "search/search_move_generator.h"
#include "search/search_moves.h"
#include "search/search_progress.h"
#include "search/time_control.h"
#include "search/transposition_table.h"
#include "tablebase/tablebase_glue.h"

namespace {

// The tablebases are probed within this many plies of the root, and deeper after a capture or a
// promotion; the counts of pieces and pawns leave out the two kings.
constexpr int TABLEBASE_ROOT_PLIES = 3;
constexpr int KING_COUNT = 2;
// Tablebase results are stored as if searched this much deeper than the node, up to the deepest
// depth an entry holds.
constexpr int TABLEBASE_STORE_BONUS = 6 * ONE_PLY;
constexpr int DEEPEST_STORED_DEPTH = MAX_PLY * ONE_PLY;
// The null move: tried with NULL_MOVE_MIN_PLIES left, reduced by NULL_MOVE_REDUCTION_PLIES and one
// ply more for every NULL_MOVE_PLY_STEP plies of depth.
constexpr int NULL_MOVE_MIN_PLIES = 2;
constexpr int NULL_MOVE_REDUCTION_PLIES = 4;
constexpr int NULL_MOVE_PLY_STEP = 7;
// Internal iterative deepening searches nodes deeper than this, to their plies over IID_DIVISOR.
constexpr int IID_MIN_DEPTH = 6 * ONE_PLY;
constexpr int IID_DIVISOR = 2;

// Futility pruning: a quiet move within this many plies of the horizon is not searched when the
// side's material and a margin for each ply left stay at or below alpha.
constexpr int FUTILITY_PLIES = 6;
constexpr int FUTILITY_MARGIN_PER_PLY = 1000;
// Late-move pruning: quiet moves searched before the rest are skipped, by remaining plies.
constexpr int LATE_MOVE_PLIES = 8;
constexpr int lateMoveLimit[LATE_MOVE_PLIES + 1] = {0, 4, 6, 8, 16, 22, 28, 36, 44};
// Late-move reductions: quiet moves after the first few, at depths from REDUCTION_MIN_DEPTH, whose
// ordering score (history, a counter-move's bonus) is below REDUCIBLE_ORDER_LIMIT; killers and the
// moves of a strong history are searched in full.
constexpr int REDUCTION_MIN_PLIES = 3;
constexpr int REDUCTION_MIN_DEPTH = REDUCTION_MIN_PLIES * ONE_PLY;
constexpr int QUIET_MOVES_BEFORE_REDUCTION = 3;
constexpr int REDUCIBLE_ORDER_LIMIT = 2000;
// The first QUIET_MOVES_REDUCED_ONE_PLY quiet moves are reduced by one ply, the later ones by the
// plies over REDUCTION_DIVISOR, and so is every move of a side this far behind alpha on material
// (about a queen). Futility pruning's margin leaves out the same reduction.
constexpr int QUIET_MOVES_REDUCED_ONE_PLY = 10;
constexpr int REDUCTION_DIVISOR = 3;
constexpr int FAR_BEHIND_MARGIN = 3600;
// A move that brings a piece this close to the enemy king is not reduced.
constexpr int NEAR_KING_DISTANCE = 2;
// A node with less depth than this evaluates soon, itself in quiescence or its children.
constexpr int NEAR_HORIZON_DEPTH = 2 * ONE_PLY;
// A position repeats on the search line only after this many reversible plies.
constexpr int REPETITION_MIN_PLIES = 4;
// A side without pawns and with less than this has at most one minor piece.
constexpr int LONE_MINOR_MATERIAL = 1600;

inline int sideView(int whiteScore, int side) { return side == WHITE ? whiteScore : -whiteScore; }

// Is square t guarded by a pawn of the side Mover?
template <int Mover>
inline bool pawnDefends(const SearchBoard &b, int t) {
    // The file tests stop a wrap to the other edge: for t = 16, on file 0, t - 9 would be 7, on
    // file 7.
    if constexpr (Mover == BLACK) {
        if (fileOf(t) > 0 && t + 7 < 64 && b.pieceKind[b.board[t + 7]] == BLACK_PAWN) return true;
        if (fileOf(t) < 7 && t + 9 < 64 && b.pieceKind[b.board[t + 9]] == BLACK_PAWN) return true;
    } else {
        if (fileOf(t) < 7 && t - 7 >= 0 && b.pieceKind[b.board[t - 7]] == WHITE_PAWN) return true;
        if (fileOf(t) > 0 && t - 9 >= 0 && b.pieceKind[b.board[t - 9]] == WHITE_PAWN) return true;
    }
    return false;
}

// What the move loop's rules read of the node: fixed before the loop.
struct LoopFacts {
    int depth;
    int plies;
    bool openWindow;
    // The side to move's material balance.
    int ownMaterial;
    // The side has pawns and pieces: no zugzwang-prone ending, where skipping moves is unsafe.
    bool ownPiecesAndPawns;
    int enemyKingSquare;
    int enemyQueenSquare;
};

// Pruning may skip a quiet move: a null window, no mate found against the side, and its material.
inline bool mayPrune(const LoopFacts &f, int alpha) {
    return !f.openWindow && alpha < MATE_RANGE && f.ownPiecesAndPawns;
}

// The quiet move cannot lift the side to alpha: its material with a margin for each ply left (less
// what its reduction would take) stays at or below it.
inline bool isFutile(const LoopFacts &f, int alpha, int searched) {
    if (f.plies > FUTILITY_PLIES) return false;
    const int r = f.plies < REDUCTION_MIN_PLIES            ? 0
                  : searched < QUIET_MOVES_REDUCED_ONE_PLY ? 1
                                                           : f.plies / REDUCTION_DIVISOR;
    return f.ownMaterial + (f.plies - r) * FUTILITY_MARGIN_PER_PLY <= alpha;
}

// Enough quiet moves were searched at this depth for the rest to be skipped.
inline bool beyondLateMoveLimit(const LoopFacts &f, int quiet) {
    return f.plies <= LATE_MOVE_PLIES && quiet >= lateMoveLimit[f.plies];
}

// The reduction of a quiet move (0: searched to full depth) after quiet others.
template <int Side>
inline int reductionOf(const LoopFacts &f, const SearchBoard &b, ScoredMove picked, int moverKind, int from, int to,
                       int quiet, int alpha) {
    constexpr int ownPawn = Side == WHITE ? WHITE_PAWN : BLACK_PAWN;
    if (f.depth < REDUCTION_MIN_DEPTH || quiet < QUIET_MOVES_BEFORE_REDUCTION || alpha <= -MATE_RANGE ||
        !f.ownPiecesAndPawns || f.openWindow || orderKey(picked) >= REDUCIBLE_ORDER_LIMIT)
        return 0;
    // Moves that close in on the enemy king or attack its queen are searched in full.
    if (moverKind != ownPawn && KingDistance[to][f.enemyKingSquare] <= NEAR_KING_DISTANCE) return 0;
    if (attacksSquare<Side>(b, from, to, f.enemyQueenSquare)) return 0;
    if (quiet < QUIET_MOVES_REDUCED_ONE_PLY && f.ownMaterial + FAR_BEHIND_MARGIN > alpha) return ONE_PLY;
    return (f.plies / REDUCTION_DIVISOR) * ONE_PLY;
}

// The full-width part of a node (depth of at least one ply). The move is already on the board.
template <int Side>
int fullWidth(SearchContext &ctx, Move move, int flags, int depth, int depthArgument, int alpha, int beta, bool inCheck,
              NodeState &node, const NodeState *parent) {
    constexpr int Enemy = Side ^ 1;
    constexpr int ownPawn = Side == WHITE ? WHITE_PAWN : BLACK_PAWN;
    constexpr int enemyKingSlot = Side == WHITE ? BLACK_KING_SLOT : WHITE_KING_SLOT;
    constexpr int enemyQueenSlot = slotOf(Enemy, QUEEN_OFFSET);
    const int ply = node.searchPly;
    const int P = ply - 1;
    const int plies = pliesOf(depth);
    const int alphaArgument = alpha;
    EvaluationState &state = ctx.eval;
    const SearchBoard &b = state.board;
    const EvaluationTables &tables = state.tables;
    TranspositionTable &table = *ctx.table;

    // Step 1. Repetition and the fifty-move rule
    RepetitionEntry *entry = nullptr;
    const bool nullLine = (flags & NULL_LINE) != 0;
    if (!nullLine) {
        entry = &ctx.repetitions.table()[repetitionIndex(node.hashKey[0], Side)];
        const int movedKind = move != NO_MOVE ? b.pieceKind[b.board[moveTo(move)]] : KING;
        const int captured = capturedBy(node.lastMove);
        if (captured == EMPTY && movedKind != WHITE_PAWN && movedKind != BLACK_PAWN && moveKind(move) == MOVE_ORDINARY)
            ++node.halfmoveClock;
        else
            node.halfmoveClock = 0;
        if (node.halfmoveClock >= REPETITION_MIN_PLIES && entry->count != 0 && entry->check == node.hashKey[1] &&
            entry->tag == repetitionTag(node.hashKey[0]))
            return drawValue<Side>(tables);
        if (node.halfmoveClock == FIFTY_MOVE_PLIES) return drawValue<Side>(tables);
    }

    // The rest of the node frees its repetition mark on every way out.
    struct Unregister {
        RepetitionEntry *entry;
        int ply;
        ~Unregister() {
            if (entry != nullptr && entry->searchPly >= ply) {
                entry->count = 0;
                entry->searchPly = REPETITION_CLEARED_PLY;
            }
        }
    } unregister{entry, ply};

    // Step 2. Mate distance pruning
    const int a = alpha > ply - MATE_SCORE ? alpha : ply - MATE_SCORE;
    if (beta > MATE_SCORE - 1 - ply) beta = MATE_SCORE - 1 - ply;
    if (a >= beta) return a;
    const bool openWindow = beta - alphaArgument > 1;

    bool registered = false;
    if (entry != nullptr && entry->searchPly >= ply) {
        entry->check = node.hashKey[1];
        entry->tag = repetitionTag(node.hashKey[0]);
        entry->count = 1;
        entry->searchPly = static_cast<uint8_t>(ply);
        registered = true;
    }

    // Step 3. Transposition table probe
    const ProbeResult probe = table.probe<Side>(ctx.ordering, b, node, depth, a, beta);
    if (probe.answered) return probe.score;
    Move hashMove = probe.hashMove;

    // Step 4. Tablebase probe, near the root or after a capture or promotion
    if (ply < ctx.iterationDepth.load(std::memory_order_relaxed) && !ctx.helperSearch &&
        node.pieceCount[0] + node.pieceCount[1] + node.pawnCount[0] + node.pawnCount[1] + KING_COUNT <= tbMaxPieces &&
        (ply <= TABLEBASE_ROOT_PLIES ||
         (move != NO_MOVE && (capturedBy(node.lastMove) != EMPTY || isPromotion(move))))) {
        const int r = tbProbePosition(b.pieceSquare, b.pieceKind, Side, -1);
        if (r == TB_KINGS_ONLY) return drawValue<Side>(tables);
        if (r != TB_NOT_FOUND && r > -TB_NOT_FOUND) {  // not found, from either side's view
            ++ctx.tbHits;
            int s = r == 0  ? drawValue<Side>(tables)
                    : r > 0 ? 2 * r - ply - TABLEBASE_MATE_BASE
                            : 2 * r + ply + TABLEBASE_MATE_BASE - 1;
            const int storeDepth = std::min(depth + TABLEBASE_STORE_BONUS, DEEPEST_STORED_DEPTH);
            table.store<Side>(TT_TABLEBASE, s, NO_MOVE, storeDepth, true, node);
            return s;
        }
    }

    // Step 5. Null move pruning
    if (probe.nullAllowed && plies >= NULL_MOVE_MIN_PLIES && !inCheck && !openWindow && node.pieceCount[Side] > 0 &&
        move != NO_MOVE && ply < MAX_PLY && beta >= -LARGEST_PLAIN_SCORE && beta <= LARGEST_PLAIN_SCORE) {
        const int reduction = (NULL_MOVE_REDUCTION_PLIES + plies / NULL_MOVE_PLY_STEP) * ONE_PLY;
        const int v = -searchNode<Enemy>(ctx, NO_MOVE, (flags & (REDUCED_LINE | NULL_LINE)) | NULL_LINE,
                                         depth - reduction, -beta, -beta + 1, &node);
        if (v >= beta) return v > MATE_RANGE ? beta : v;
    }

    // Step 6. Move generation; in check only the legal moves are kept, and none is mate
    if (ply == MAX_PLY) return evaluate(state, Side, node);
    ScoredMove *const list = ctx.plyMoves[ply];
    generateSearchMoves<Side>(b, list, move, node);

    if (inCheck) {
        ScoredMove *kept = list;
        for (ScoredMove *m = list; !isListEnd(*m); ++m)
            if (searchNode<Enemy>(ctx, m->move, TEST_ONLY | CHECK_LEGALITY, 0, 0, 0, &node) != ILLEGAL_SCORE)
                *kept++ = *m;
        *kept = {};
        if (kept == list) {
            table.store<Side>(TT_EXACT, ply - MATE_SCORE, NO_MOVE, depth, true, node);
            return ply - MATE_SCORE;
        }
    }

    // Step 7. Internal iterative deepening finds a move to try first
    if (!inCheck && hashMove == NO_MOVE && move != NO_MOVE && !nullLine && (flags & FIRST_MOVE) &&
        depthArgument > IID_MIN_DEPTH) {
        const int captured = capturedBy(node.lastMove);
        takeBackBoardOnly<Enemy>(state.board, move, captured);
        {
            // Replayed also when an abort leaves the inner search, so that the node's own take-back
            // on the way out finds its move on the board.
            struct Replay {
                SearchBoard &board;
                Move move;
                ~Replay() { replayBoardOnly<Enemy>(board, move); }
            } replay{state.board, move};
            // The inner search enters this very position again: it must not take this node's own
            // mark for a repetition, nor free it on its way out, so the mark steps aside meanwhile.
            struct SetAside {
                RepetitionEntry *entry;
                RepetitionEntry kept;
                ~SetAside() {
                    if (entry != nullptr) *entry = kept;
                }
            } setAside{registered ? entry : nullptr, registered ? *entry : RepetitionEntry{}};
            if (registered) {
                entry->count = 0;
                entry->searchPly = REPETITION_CLEARED_PLY;
            }
            searchNode<Side>(ctx, move, flags, (pliesOf(depthArgument) / IID_DIVISOR) * ONE_PLY, a, beta, parent);
        }
        hashMove = table.entryOf(node.hashKey, Side).move;
        generateSearchMoves<Side>(b, list, move, node);  // the inner search used this ply's storage
    }

    // Step 8. Move ordering: the hash move, else the principal variation's, first
    if (openWindow && hashMove == NO_MOVE) {
        const PvNode *next = ctx.pv.lines[P]->next;
        if (next != nullptr) hashMove = next->move;
    }

    orderMoves<Side>(ctx.ordering, b, list, hashMove, move, node);

    const LoopFacts facts{depth,
                          plies,
                          openWindow,
                          sideView(node.materialBalance, Side),
                          node.pawnCount[Side] > 0 && node.pieceCount[Side] > 0,
                          b.pieceSquare[enemyKingSlot],
                          b.pieceSquare[enemyQueenSlot]};
    int searched = 0, quiet = 0;
    bool pruned = false;
    Move best = NO_MOVE;
    int queenPromotionSquares = -1;

    // Step 9. The move loop
    ScoredMove *end = list;
    while (!isListEnd(*end)) ++end;
    for (ScoredMove *next = list; next != end; ++next) {
        const ScoredMove picked = pickBestEntry(next, end);
        const Move m = picked.move;
        const int from = moveFrom(m), to = moveTo(m);

        // Step 10. An under-promotion is not tried where the queen's promotion raised alpha
        if (isPromotion(m) && moveKind(m) != MOVE_PROMOTE_QUEEN && moveSquares(m) == queenPromotionSquares) continue;

        int childFlags = flags & (NULL_LINE | REDUCED_LINE);
        if (searched == 0 && (flags & FIRST_MOVE)) childFlags |= FIRST_MOVE;
        int R = 0;
        bool countsQuiet = false;
        // Quiet moves out of check, except those that make a passed pawn or attack the enemy king,
        // may be pruned or reduced.
        if (!inCheck && moveKind(m) == MOVE_ORDINARY && b.board[to] == EMPTY) {
            const int moverKind = b.pieceKind[b.board[from]];
            const bool exempt = (moverKind == ownPawn && makesPassedPawn<Side>(b, to, node)) ||
                                attacksSquare<Side>(b, from, to, facts.enemyKingSquare);
            if (!exempt) {
                countsQuiet = true;
                const bool prunable = mayPrune(facts, alpha);
                // Step 11. Futility pruning
                if (prunable && isFutile(facts, alpha, searched)) {
                    pruned = true;
                    continue;
                }
                // Step 12. Late move pruning
                if (prunable && beyondLateMoveLimit(facts, quiet)) {
                    pruned = true;
                    continue;
                }
                // Step 13. Late move reductions
                R = reductionOf<Side>(facts, b, picked, moverKind, from, to, quiet, alpha);
                if (R > 0) childFlags |= REDUCED_LINE | REDUCED_MOVE;
            }
        }

        // Step 14. Fetched while the move is played: the evaluation entry of a child at the horizon,
        // which evaluates first thing, else the child's table entry
        if (depth - R < NEAR_HORIZON_DEPTH) {
            childFlags |= EVAL_FETCHED;
            prefetchChildEvaluation<Enemy>(state, node, from, to);
        } else {
            prefetchChildTableSlot<Enemy>(table, b, node, from, to);
        }

        // Step 15. The first move with the full window, the others with a null window, searched
        // again with the full window (and unreduced) when they beat alpha
        int v = searched == 0
                    ? -searchNode<Enemy>(ctx, m, childFlags | CHECK_LEGALITY, depth - R - ONE_PLY, -beta, -alpha, &node)
                    : -searchNode<Enemy>(ctx, m, childFlags | CHECK_LEGALITY, depth - R - ONE_PLY, -alpha - 1, -alpha,
                                         &node);
        if (v == -ILLEGAL_SCORE) continue;
        if (searched > 0 && v > alpha && (v < beta || R > 0)) {
            int again = childFlags;
            if (R > 0 && !(flags & REDUCED_LINE)) again &= ~(REDUCED_LINE | REDUCED_MOVE);
            v = -searchNode<Enemy>(ctx, m, again, depth - ONE_PLY, -beta, -alpha, &node);
        }
        ++searched;
        if (countsQuiet) ++quiet;

        // Step 16. A better move: history, and at a cut the counter-move, the killers and the table
        if (v > alpha) {
            if (openWindow) spliceLine(ctx.pv, P);
            const bool quietTarget = b.board[to] == EMPTY;
            if (quietTarget && !isPromotion(m))
                creditHistory(ctx.ordering, Side, b.pieceKind[b.board[from]], to, plies);
            if (v >= beta) {
                if (quietTarget) {
                    if (move != NO_MOVE) {
                        const int q = moveTo(move);
                        recordCounterMove(ctx.ordering, Side, b.pieceKind[b.board[q]], q, m);
                    }
                    if (!nullLine) pushKiller(ctx.ordering, Side, ply, m);
                }
                table.store<Side>(TT_LOWER, v, m, depth, openWindow, node);
                return v;
            }
            if (moveKind(m) == MOVE_PROMOTE_QUEEN) queenPromotionSquares = moveSquares(m);
            best = m;
            alpha = v;
        }
    }

    // Step 17. No legal move is stalemate, unless moves were pruned; the result goes to the table
    if (searched == 0 && !pruned) {
        const int draw = drawValue<Side>(tables);
        table.store<Side>(TT_EXACT, draw, NO_MOVE, depth, true, node);
        return draw;
    }
    if (alpha == alphaArgument) {
        table.store<Side>(TT_UPPER, alpha, probe.hashMove, depth, openWindow, node);
        return alpha;
    }
    table.store<Side>(TT_EXACT, alpha, best, depth, openWindow, node);
    return alpha;
}

}  // namespace

template <int Side>
int searchNode(SearchContext &ctx, Move move, int flags, int depth, int alpha, int beta, const NodeState *parent) {
    constexpr int Enemy = Side ^ 1;
    if (ctx.stops.abort.load(std::memory_order_relaxed) != 0 && !ctx.stopsDeferred) throw SearchAborted{};

    EvaluationState &state = ctx.eval;
    NodeState node = *parent;
    if (!(flags & TEST_ONLY)) {
        const uint64_t count = ctx.nodeCount.load(std::memory_order_relaxed) + 1;
        ctx.nodeCount.store(count, std::memory_order_relaxed);
        // Quiescence nodes count here too, so no stretch of the search goes long without a look.
        if ((count & (NODE_LIMIT_CHECK_NODES - 1)) == 0) {
            if ((count & (CLOCK_CHECK_NODES - 1)) == 0 && !ctx.helperSearch) {
                checkClock(ctx.time);
                if (ctx.progressReporter != nullptr) reportProgressWhenDue(ctx);
            }
            // The limit counts the nodes of every thread of the search, and every thread looks, so
            // that a main search kept waiting for the processor does not let its helpers run on.
            if (ctx.nodeLimit != UINT64_MAX && searchNodes(*ctx.mainSearch) >= ctx.nodeLimit) {
                ctx.mainStops->abort.store(1);
                // A helper ends at once rather than wait for the main search to stop it.
                if (ctx.helperSearch) throw SearchAborted{};
            }
        }
    }

    PlayedMove played;
    if (!playSearchMove<Enemy>(state, move, node, played)) return ILLEGAL_SCORE;
    // The table and repetition entries of a node that will read them are fetched while the node's
    // first tests run.
    if (depth >= 0 && !(flags & TEST_ONLY)) {
        __builtin_prefetch(&ctx.table->slotOf(node.hashKey, Side));
        __builtin_prefetch(&ctx.repetitions.table()[repetitionIndex(node.hashKey[0], Side)]);
    }
    // Near the horizon the node evaluates: its cache entry and pawn entry too.
    if (depth < NEAR_HORIZON_DEPTH && !(flags & TEST_ONLY)) {
        if (!(flags & EVAL_FETCHED)) __builtin_prefetch(&state.cache.entry(state.cache.key(state.board, node, Side)));
        if (state.pawnTable != nullptr) __builtin_prefetch(&state.pawnTable->slotOf(node.pawnKey, Side));
    }
    struct TakeBack {
        SearchBoard &board;
        const PlayedMove &played;
        ~TakeBack() { takeBackSearchMove<Enemy>(board, played.move, played.captured); }
    } takeBack{state.board, played};

    if ((flags & CHECK_LEGALITY) && move != NO_MOVE && moverKingAttacked<Enemy>(state.board, move))
        return ILLEGAL_SCORE;
    if (flags & TEST_ONLY) return 0;

    const int c = played.captured;
    const int P = parent->searchPly;
    startLine(ctx.pv, P, move);
    node.searchPly = P + 1;
    const int ply = P + 1;
    if (ply > ctx.deepestPly) ctx.deepestPly = ply;
    node.lastMove = lastMoveWord(c, move);

    const int depthArgument = depth;
    const bool inCheck = depth / ONE_PLY >= 0 && move != NO_MOVE && kingInCheck<Side>(state.board);

    // A reduced move that gives check is searched to its full depth after all.
    if (flags & REDUCED_MOVE) {
        flags &= ~REDUCED_MOVE;
        if (inCheck) {
            depth += ONE_PLY;
            flags &= ~REDUCED_LINE;
        }
    }

    // A capture into an ending of at most a minor piece each, without pawns, is a draw.
    if (c != EMPTY && node.pawnCount[0] == 0 && node.pawnCount[1] == 0 &&
        node.nonPawnMaterial[0] < LONE_MINOR_MATERIAL && node.nonPawnMaterial[1] < LONE_MINOR_MATERIAL)
        return drawValue<Side>(state.tables);

    // Extensions: a check, a pawn to the seventh rank, and the recapture of a piece that restores the
    // root's material on a square no pawn guards.
    if (depth / ONE_PLY >= 0 && ply <= ctx.extensionPlyLimit && move != NO_MOVE) {
        const int t = moveTo(move);
        constexpr int enemyPawn = Enemy == WHITE ? WHITE_PAWN : BLACK_PAWN;
        constexpr int enemySeventhRank = Enemy == WHITE ? 6 : 1;
        const bool pawnToSeventh =
            state.board.pieceKind[state.board.board[t]] == enemyPawn && rankOf(t) == enemySeventhRank;
        if (inCheck) {
            depth += ONE_PLY;
        } else if (pawnToSeventh) {
            depth += ONE_PLY;
        } else if (c != EMPTY && capturedBy(parent->lastMove) != EMPTY && node.materialBalance == ctx.rootMaterial &&
                   !pawnDefends<Enemy>(state.board, t)) {
            const int capturedKind = state.board.pieceKind[c];
            if (capturedKind >= QUEEN && capturedKind <= KNIGHT) depth += ONE_PLY;
        }
    }

    if (depth < ONE_PLY) return quiescence<Side>(ctx, move, depth, alpha, beta, node);
    return fullWidth<Side>(ctx, move, flags, depth, depthArgument, alpha, beta, inCheck, node, parent);
}

// The template's body is visible only here, so both sides are instantiated for callers elsewhere
// to link to.
template int searchNode<WHITE>(SearchContext &, Move, int, int, int, int, const NodeState *);
template int searchNode<BLACK>(SearchContext &, Move, int, int, int, int, const NodeState *);

int searchAfterRootMove(SearchContext &ctx, int side, Move move, int flags, int plies, int alpha, int beta,
                        const Position &root) {
    const NodeState rootNode = nodeStateOf(root);
    fillSearchBoard(ctx.eval.board, root);
    if (side == BLACK) return searchNodeWhite(ctx, move, flags, plies * ONE_PLY, alpha, beta, &rootNode);
    return searchNodeBlack(ctx, move, flags, plies * ONE_PLY, alpha, beta, &rootNode);
}
