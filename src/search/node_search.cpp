/*
 * Searches a chess game tree by alpha-beta, with two functions that call each other. searchNode
 * copies the parent's NodeState, plays the move on the shared board, settles the depth and passes
 * the node to quiescence or fullWidth; fullWidth tries the cheap answers first and then calls
 * searchNode for the other side on its moves. Scores are seen from the side to move, so callers
 * negate them and their window. One board serves the whole line, so guard objects undo each move
 * on return and when SearchAborted unwinds.
 */
#include "search/node_search.h"

#include "board/draw_rules.h"
#include "board/move_tables.h"
#include "eval/evaluation.h"
#include "eval/evaluation_cache.h"
#include "eval/pawn_hash_table.h"
#include "search/helper_pool.h"
#include "search/move_pick.h"
#include "search/ordering_tables.h"
#include "search/principal_variation.h"
#include "search/quiescence.h"
#include "search/search_context.h"
#include "search/search_driver.h"
#include "search/search_move_generator.h"
#include "search/search_moves.h"
#include "search/time_control.h"
#include "search/transposition_table.h"
#include "tablebase/tablebase_glue.h"

namespace {

// Late-move pruning: quiet moves searched before the rest are skipped, by remaining plies.
constexpr int lateMoveLimit[9] = {0, 4, 6, 8, 16, 22, 28, 36, 44};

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

// The full-width part of a node (depth of at least one ply). The move is already on the board.
template <int Side>
int fullWidth(SearchContext &ctx, Move move, int flags, int depth, int depthArgument, int alpha, int beta, bool inCheck,
              NodeState &node, const NodeState *parent) {
    constexpr int Enemy = Side ^ 1;
    constexpr int ownPawn = Side == WHITE ? WHITE_PAWN : BLACK_PAWN;
    constexpr int enemyKingSlot = Side == WHITE ? BLACK_KING_SLOT : WHITE_KING_SLOT;
    constexpr int enemyQueenSlot = enemyKingSlot + 1;
    const int ply = node.searchPly;
    const int P = ply - 1;
    // Depth carries eight fractional bits: 700 gives 2 whole plies.
    const int plies = depth >> 8;
    // alpha rises in the move loop; its value at entry tells at the end whether any move improved
    // on it.
    const int alphaArgument = alpha;
    EvaluationState &state = ctx.eval;
    const SearchBoard &b = state.board;
    const EvaluationTables &tables = state.tables;

    // Repetition and fifty moves.
    RepetitionEntry *entry = nullptr;
    // On a line with a null move entry stays null, which turns off the repetition and fifty-move
    // tests, the marking and the freeing alike.
    const bool nullLine = (flags & NULL_LINE) != 0;
    if (!nullLine) {
        entry = &ctx.repetitions.table()[repetitionIndex(static_cast<uint32_t>(node.hashKey[0]), Side)];
        // The move has been played, so its piece stands on the target square. Only a move of kind
        // 0 that captures nothing and moves no pawn advances the clock.
        const int movedKind = move != 0 ? b.pieceKind[b.board[moveTo(move)]] : KING;
        const int captured = capturedBy(node.lastMove);
        if (captured == EMPTY && movedKind != WHITE_PAWN && movedKind != BLACK_PAWN && moveKind(move) == 0)
            ++node.halfmoveClock;
        else
            node.halfmoveClock = 0;
        // Fewer than four such plies cannot bring a position back with the same side to move.
        // Different positions can share a slot, so the check word and the tag must both match; one
        // earlier occurrence is enough for a draw score.
        if (node.halfmoveClock >= 4 && entry->count != 0 && entry->check == static_cast<uint32_t>(node.hashKey[1]) &&
            entry->tag == repetitionTag(static_cast<uint32_t>(node.hashKey[0])))
            return drawValue<Side>(tables);
        if (node.halfmoveClock == 100) return drawValue<Side>(tables);
    }

    // The rest of the node frees its repetition mark on every way out.
    struct Unregister {
        RepetitionEntry *entry;
        int ply;
        ~Unregister() {
            // A mark with a smaller ply is not this node's and stays. The destructor runs for
            // SearchAborted too.
            if (entry != nullptr && entry->searchPly >= ply) {
                entry->count = 0;
                entry->searchPly = REPETITION_CLEARED_PLY;
            }
        }
    } unregister{entry, ply};

    // Mate distance.
    const int a = alpha > ply - MATE_SCORE ? alpha : ply - MATE_SCORE;
    // Mating on the next ply is the best result possible here, being mated now the worst. At ply 5
    // the window shrinks to 5 - MATE_SCORE up to MATE_SCORE - 6; if alpha already reaches that
    // upper end, nothing found here can matter.
    if (beta > MATE_SCORE - 1 - ply) beta = MATE_SCORE - 1 - ply;
    if (a >= beta) return a;
    const bool openWindow = beta - alphaArgument > 1;

    bool registered = false;
    // Marked before the children run, so that they can recognise this position as a repetition. A
    // slot held at a smaller ply is left alone, and registered stays false.
    if (entry != nullptr && entry->searchPly >= ply) {
        entry->check = static_cast<uint32_t>(node.hashKey[1]);
        entry->tag = repetitionTag(static_cast<uint32_t>(node.hashKey[0]));
        entry->count = 1;
        entry->searchPly = static_cast<uint8_t>(ply);
        registered = true;
    }

    const ProbeResult probe = probeTable<Side>(ctx.ordering, b, node, depth, a, beta);
    if (probe.answered) return probe.score;
    Move hashMove = probe.hashMove;

    // Tablebases, near the root or after a capture or promotion.
    if (ply < ctx.iterationDepth.load(std::memory_order_relaxed) && !ctx.helperSearch &&
        node.pieceCount[0] + node.pieceCount[1] + node.pawnCount[0] + node.pawnCount[1] + 2 <= tbMaxPieces &&
        (ply <= 3 || (move != 0 && (capturedBy(node.lastMove) != EMPTY || isPromotion(move))))) {
        const int r = tbProbePosition(b.pieceSquare, b.pieceKind, Side, -1);
        if (r == TB_KINGS_ONLY) return drawValue<Side>(tables);
        if (r != TB_NOT_FOUND && r > -32767) {
            ++ctx.tbHits;
            // A win loses one point per ply from the root and a loss gains one, so quicker wins
            // and slower losses score better. One step of r weighs as much as two plies.
            int s = r == 0  ? drawValue<Side>(tables)
                    : r > 0 ? 2 * r - ply - TABLEBASE_MATE_BASE
                            : 2 * r + ply + TABLEBASE_MATE_BASE - 1;
            // The entry is stored 1536 (6 plies of 256) deeper than the node, but at most at 15104
            // (59 plies).
            int storeDepth = depth + 1536 < 15104 ? depth + 1536 : 15104;
            storeTable<Side>(TT_TABLEBASE, s, 0, storeDepth, true, node);
            return s;
        }
    }

    // Null move.
    if (probe.nullAllowed && plies >= 2 && !inCheck && !openWindow && node.pieceCount[Side] > 0 && move != 0 &&
        ply < MAX_PLY && beta >= -LARGEST_PLAIN_SCORE && beta <= LARGEST_PLAIN_SCORE) {
        // The side passes and must still reach beta at a depth cut by 4 plies, plus one for each
        // full 7 in plies: with 8 plies the cut is 5. The child gets move 0, so it cannot pass
        // again at once.
        const int v = -searchNode<Enemy>(ctx, 0, (flags & (REDUCED_LINE | NULL_LINE)) | NULL_LINE,
                                         depth - (4 + plies / 7) * ONE_PLY, -beta, -beta + 1, &node);
        // A mate found after passing proves no mate in the real position, so only beta is
        // returned.
        if (v >= beta) return v > MATE_RANGE ? beta : v;
    }

    // However much depth extensions have left, the line ends here with a static evaluation.
    if (ply == MAX_PLY) return evaluate(state, Side, node);
    ScoredMove *const list = ctx.plyMoves[ply];
    generateSearchMoves<Side>(b, list, move, node);

    if (inCheck) {
        // Legal evasions are packed to the front of the same list; kept never overtakes m, so no
        // unread entry is overwritten. TEST_ONLY plays and takes back each move without counting a
        // node.
        ScoredMove *kept = list;
        for (ScoredMove *m = list; *m != 0; ++m)
            if (searchNode<Enemy>(ctx, *m, TEST_ONLY | CHECK_LEGALITY, 0, 0, 0, &node) != ILLEGAL_SCORE) *kept++ = *m;
        *kept = 0;
        if (kept == list) {
            // Adding ply makes a later mate less bad for the side that is mated.
            storeTable<Side>(TT_EXACT, ply - MATE_SCORE, 0, depth, true, node);
            return ply - MATE_SCORE;
        }
    }

    // Internal iterative deepening finds a move to try first.
    if (!inCheck && hashMove == 0 && move != 0 && !nullLine && (flags & FIRST_MOVE) && depthArgument > 6 * ONE_PLY) {
        const int captured = capturedBy(node.lastMove);
        // searchNode plays its move itself, so the board first goes back to the parent's position.
        // node keeps its own keys and counts.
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
            // setAside must hold its copy before the mark is cleared, or its destructor would put
            // back an empty one.
            if (registered) {
                entry->count = 0;
                entry->searchPly = REPETITION_CLEARED_PLY;
            }
            // Half the whole plies, so 9 become 4. The depth from before the extensions is used
            // because searchNode works them out again. The score is dropped; only the table entry
            // left behind is of use.
            searchNode<Side>(ctx, move, flags, ((depthArgument >> 8) / 2) * ONE_PLY, a, beta, parent);
        }
        hashMove = ttEntryOf(node.hashKey, Side).move;
        generateSearchMoves<Side>(b, list, move, node);  // the inner search used this ply's storage
    }

    if (openWindow && hashMove == 0) {
        const PvNode *next = ctx.pv.lines[P]->next;
        if (next != nullptr) hashMove = next->move;
    }

    orderMoves<Side>(ctx.ordering, b, list, hashMove, move, node);

    const int ownMaterial = sideView(node.materialBalance, Side);
    const bool ownPiecesAndPawns = node.pawnCount[Side] > 0 && node.pieceCount[Side] > 0;
    const int enemyKingSquare = b.pieceSquare[enemyKingSlot];
    int searched = 0, quiet = 0;
    // Records that moves were skipped unsearched, so that an empty count of searched moves is not
    // taken for stalemate.
    bool pruned = false;
    Move best = 0;
    int queenPromotionSquares = -1;

    ScoredMove *end = list;
    while (*end != 0) ++end;
    for (ScoredMove *next = list; next != end; ++next) {
        // The best remaining entry is picked on each turn instead of sorting the list, so a cutoff
        // saves the work for the rest.
        const ScoredMove picked = pickBestEntry(next, end);
        const Move m = entryMove(picked);
        const int from = moveFrom(m), to = moveTo(m);

        // Once a queen promotion has raised alpha, later promotions to lesser pieces on the same
        // squares are skipped. The initial -1 matches no move.
        if (isPromotion(m) && moveKind(m) != MOVE_PROMOTE_QUEEN && (m & 0xFFF) == queenPromotionSquares) continue;

        int childFlags = flags & (NULL_LINE | REDUCED_LINE);
        // FIRST_MOVE survives only along the first searched move of each node. Counting searched
        // rather than list entries lets illegal moves pass without using it up.
        if (searched == 0 && (flags & FIRST_MOVE)) childFlags |= FIRST_MOVE;
        int R = 0;
        bool countsQuiet = false;
        if (!inCheck && moveKind(m) == MOVE_ORDINARY && b.board[to] == EMPTY) {
            const int moverKind = b.pieceKind[b.board[from]];
            const bool exempt = (moverKind == ownPawn && makesPassedPawn<Side>(b, to, node)) ||
                                attacksSquare<Side>(b, from, to, enemyKingSquare);
            if (!exempt) {
                countsQuiet = true;
                const bool prunable = !openWindow && alpha < MATE_RANGE && ownPiecesAndPawns;
                if (prunable && plies <= 6) {
                    // Futility margin: with 2 plies left r is 0 and the margin 2000; with 6 plies
                    // it is 5000 for the first ten moves searched and 4000 after them.
                    const int r = plies < 3 ? 0 : searched < 10 ? 1 : plies / 3;
                    if (ownMaterial + (plies - r) * 1000 <= alpha) {
                        pruned = true;
                        continue;
                    }
                }
                // With 3 plies left the limit is 8, so further quiet moves are dropped once eight
                // have been searched. The bound on plies keeps the index inside the table.
                if (prunable && plies <= 8 && quiet >= lateMoveLimit[plies]) {
                    pruned = true;
                    continue;
                }
                if (depth >= 3 * ONE_PLY && quiet >= 3 && alpha > -MATE_RANGE && ownPiecesAndPawns && !openWindow &&
                    orderKey(picked) < 2000 && !(moverKind != ownPawn && KingDistance[to][enemyKingSquare] <= 2) &&
                    !attacksSquare<Side>(b, from, to, b.pieceSquare[enemyQueenSlot])) {
                    // At 9 plies the fourth to tenth quiet moves lose one ply and later ones
                    // three. A side 3600 or more below alpha in material gets the larger cut from
                    // the start.
                    R = quiet < 10 ? ONE_PLY : (plies / 3) * ONE_PLY;
                    if (ownMaterial + 3600 <= alpha) R = (plies / 3) * ONE_PLY;
                    // REDUCED_MOVE is meant for the child alone, which drops it after reading it;
                    // REDUCED_LINE is passed on further down.
                    childFlags |= REDUCED_LINE | REDUCED_MOVE;
                }
            }
        }

        // Fetched while the move is played: the evaluation entry of a child at the horizon, which
        // evaluates first thing, else the child's table entry (keys of a plain move with the
        // castling states unchanged; where those are wrong the fetch is merely wasted).
        {
            const int piece = b.board[from], victim = b.board[to];
            if (depth - R < 2 * ONE_PLY) {
                // Tells the child that its evaluation entry has been requested already.
                childFlags |= EVAL_FETCHED;
                uint64_t child = b.identityKey ^ slotSquareKey(piece, from) ^ slotSquareKey(piece, to);
                if (victim != EMPTY) child ^= slotSquareKey(victim, to) ^ slotKindKey(victim, b.pieceKind[victim]);
                __builtin_prefetch(&state.cache.entry(state.cache.keyFor(child, node, Enemy)));
            } else {
                const int kind = b.pieceKind[piece];
                uint32_t word = static_cast<uint32_t>(node.hashKey[0]) ^ KeyTableA[keyIndex(kind, piece, from)] ^
                                KeyTableA[keyIndex(kind, piece, to)];
                if (victim != EMPTY) word ^= KeyTableA[keyIndex(b.pieceKind[victim], victim, to)];
                const int32_t childKey[2] = {static_cast<int32_t>(word), 0};
                __builtin_prefetch(&ttSlotOf(childKey, Enemy));
            }
        }

        int v = searched == 0
                    ? -searchNode<Enemy>(ctx, m, childFlags | CHECK_LEGALITY, depth - R - ONE_PLY, -beta, -alpha, &node)
                    : -searchNode<Enemy>(ctx, m, childFlags | CHECK_LEGALITY, depth - R - ONE_PLY, -alpha - 1, -alpha,
                                         &node);
        // Illegal moves raise neither searched nor quiet, so they do not affect the window, the
        // pruning or the stalemate test.
        if (v == -ILLEGAL_SCORE) continue;
        // A null-window score only shows that the move beats alpha. With alpha 10, beta 11 and a
        // score of 25, an unreduced move cuts off at once, while a reduced one must first confirm
        // it at full depth.
        if (searched > 0 && v > alpha && (v < beta || R > 0)) {
            int again = childFlags;
            if (R > 0 && !(flags & REDUCED_LINE)) again &= ~(REDUCED_LINE | REDUCED_MOVE);
            // The first search has shown the move to be legal, so CHECK_LEGALITY is not passed
            // again.
            v = -searchNode<Enemy>(ctx, m, again, depth - ONE_PLY, -beta, -alpha, &node);
        }
        ++searched;
        if (countsQuiet) ++quiet;

        if (v > alpha) {
            if (openWindow) spliceLine(ctx.pv, P);
            // The child has taken the move back by now: the mover is on its from square again and
            // any victim on the target.
            const bool quietTarget = b.board[to] == EMPTY;
            if (quietTarget && !isPromotion(m))
                creditHistory(ctx.ordering, Side, b.pieceKind[b.board[from]], to, plies);
            if (v >= beta) {
                if (quietTarget) {
                    // The counter move is filed under the opponent's piece and the square it has
                    // just reached; a null move has neither.
                    if (move != 0) {
                        const int q = moveTo(move);
                        recordCounterMove(ctx.ordering, Side, b.pieceKind[b.board[q]], q, m);
                    }
                    if (!nullLine) pushKiller(ctx.ordering, Side, ply, m);
                }
                storeTable<Side>(TT_LOWER, v, m, depth, openWindow, node);
                return v;
            }
            if (moveKind(m) == MOVE_PROMOTE_QUEEN) queenPromotionSquares = m & 0xFFF;
            best = m;
            alpha = v;
        }
    }

    // A side in check without a legal move has returned above, so this is stalemate.
    if (searched == 0 && !pruned) {
        const int draw = drawValue<Side>(tables);
        storeTable<Side>(TT_EXACT, draw, 0, depth, true, node);
        return draw;
    }
    if (alpha == alphaArgument) {
        // No move beat alpha, so the score is an upper bound and there is no best move to store;
        // the move from the first probe is kept instead.
        storeTable<Side>(TT_UPPER, alpha, probe.hashMove, depth, openWindow, node);
        return alpha;
    }
    storeTable<Side>(TT_EXACT, alpha, best, depth, openWindow, node);
    return alpha;
}

}  // namespace

// Side is to move once the move has been played, so the move itself belongs to Enemy.
// ILLEGAL_SCORE comes back unnegated, which is why callers that negate compare with
// -ILLEGAL_SCORE.
template <int Side>
int searchNode(SearchContext &ctx, Move move, int flags, int depth, int alpha, int beta, const NodeState *parent) {
    constexpr int Enemy = Side ^ 1;
    // The stop is thrown rather than returned, so no half-finished score reaches a parent or the
    // table; stopsDeferred holds it back.
    if (ctx.stopSignal->load(std::memory_order_relaxed) != 0 && !ctx.stopsDeferred) throw SearchAborted{};

    EvaluationState &state = ctx.eval;
    // A copy, so the parent's state needs no undoing; only the board does.
    NodeState node = *parent;
    if (!(flags & TEST_ONLY)) {
        // A separate load and store count correctly only while a single thread writes this
        // counter; other threads may read it.
        const uint64_t count = ctx.nodeCount.load(std::memory_order_relaxed) + 1;
        ctx.nodeCount.store(count, std::memory_order_relaxed);
        // Quiescence nodes count here too, so no stretch of the search goes long without a look.
        if ((count & (NODE_LIMIT_CHECK_NODES - 1)) == 0) {
            // The masks need powers of two. The clock is looked at only on counts that pass the
            // node-limit mask as well.
            if ((count & (CLOCK_CHECK_NODES - 1)) == 0 && !ctx.helperSearch) {
                checkClock(ctx.time);
                if (ctx.progressReporter != nullptr) reportProgressWhenDue(ctx);
            }
            // The limit counts the nodes of every thread of the search, and every thread looks, so
            // that a main search kept waiting for the processor does not let its helpers run on.
            if (ctx.nodeLimit != UINT64_MAX && searchNodes(*ctx.mainSearch) >= ctx.nodeLimit) {
                abortSearch.store(1);
                // A helper ends at once rather than wait for the main search to stop it.
                if (ctx.helperSearch) throw SearchAborted{};
            }
        }
    }

    PlayedMove played;
    // This return comes before takeBack exists, so no move is undone on it.
    if (!playSearchMove<Enemy>(state, move, node, played)) return ILLEGAL_SCORE;
    // The table and repetition entries of a node that will read them are fetched while the node's
    // first tests run.
    if (depth >= 0 && !(flags & TEST_ONLY)) {
        __builtin_prefetch(&ttSlotOf(node.hashKey, Side));
        __builtin_prefetch(&ctx.repetitions.table()[repetitionIndex(static_cast<uint32_t>(node.hashKey[0]), Side)]);
    }
    // Near the horizon the node evaluates: its cache entry and pawn entry too.
    if (depth < 2 * ONE_PLY && !(flags & TEST_ONLY)) {
        if (!(flags & EVAL_FETCHED)) __builtin_prefetch(&state.cache.entry(state.cache.key(state.board, node, Side)));
        if (pawnHashTable != nullptr) __builtin_prefetch(&pawnHashSlotOf(node.pawnKey, Side));
    }
    // Declared right after the move is played, so every later way out undoes it, including an
    // exception from deeper nodes.
    struct TakeBack {
        SearchBoard &board;
        const PlayedMove &played;
        ~TakeBack() { takeBackSearchMove<Enemy>(board, played.move, played.captured); }
    } takeBack{state.board, played};

    if ((flags & CHECK_LEGALITY) && move != 0 && moverKingAttacked<Enemy>(state.board, move)) return ILLEGAL_SCORE;
    // A mere test ends before the line, the ply and the deepest ply are touched.
    if (flags & TEST_ONLY) return 0;

    const int c = played.captured;
    const int P = parent->searchPly;
    startLine(ctx.pv, P, move);
    node.searchPly = P + 1;
    const int ply = P + 1;
    if (ply > ctx.deepestPly) ctx.deepestPly = ply;
    node.lastMove = lastMoveWord(c, move);

    // Kept from before the extensions, for the inner search that enters this node again.
    const int depthArgument = depth;
    // Division rounds toward zero, so depths down to just above -ONE_PLY pass. A node at depth 0
    // can therefore be found in check and extended to a full ply.
    const bool inCheck = depth / ONE_PLY >= 0 && move != 0 && kingInCheck<Side>(state.board);

    if (flags & REDUCED_MOVE) {
        flags &= ~REDUCED_MOVE;
        // A reduced move that turns out to give check gets one ply back, besides the check
        // extension below.
        if (inCheck) {
            depth += ONE_PLY;
            flags &= ~REDUCED_LINE;
        }
    }

    if (c != EMPTY && node.pawnCount[0] == 0 && node.pawnCount[1] == 0 && node.nonPawnMaterial[0] < 1600 &&
        node.nonPawnMaterial[1] < 1600)
        return drawValue<Side>(state.tables);

    // The limit keeps checks from extending a line without end; a helper's iteration 10 sets it to
    // min(20, 23, 60) = 20. One node gains at most one ply here.
    if (depth / ONE_PLY >= 0 && ply <= ctx.extensionPlyLimit && move != 0) {
        const int t = moveTo(move);
        constexpr int enemyPawn = Enemy == WHITE ? WHITE_PAWN : BLACK_PAWN;
        const bool pawnToSeventh = state.board.pieceKind[state.board.board[t]] == enemyPawn &&
                                   (Enemy == BLACK ? (t >= 8 && t <= 15) : (t >= 48 && t <= 55));
        if (inCheck) {
            depth += ONE_PLY;
        } else if (pawnToSeventh) {
            depth += ONE_PLY;
        } else if (c != EMPTY && capturedBy(parent->lastMove) != EMPTY && node.materialBalance == ctx.rootMaterial &&
                   !pawnDefends<Enemy>(state.board, t)) {
            // The previous move captured too, this one restored the root's material balance, and
            // no pawn of the mover guards the square. The range then admits pieces only, not
            // pawns.
            const int capturedKind = state.board.pieceKind[c];
            if (capturedKind >= QUEEN && capturedKind <= KNIGHT) depth += ONE_PLY;
        }
    }

    // Tested after the extensions, so fullWidth always has at least one ply.
    if (depth < ONE_PLY) return quiescence<Side>(ctx, move, depth, alpha, beta, node);
    return fullWidth<Side>(ctx, move, flags, depth, depthArgument, alpha, beta, inCheck, node, parent);
}

// The template's body is visible only here, so both sides are instantiated for callers elsewhere
// to link to.
template int searchNode<WHITE>(SearchContext &, Move, int, int, int, int, const NodeState *);
template int searchNode<BLACK>(SearchContext &, Move, int, int, int, int, const NodeState *);
