/*
 * Walks the move tree with the search's own generation, play and take-back, counts the leaves, and
 * holds the incrementally kept fields against values worked out from scratch. Both counts build a
 * root node first and then recurse through perftNode, where the side to move is a template
 * parameter that flips at each ply. The board in the context is changed in place, so a played move
 * has to be taken back, while the NodeState is copied per child and needs no undoing. In a
 * checking build the first difference throws PerftStopped, which leaves all levels at once.
 */
#include "search/search_perft.h"

#include <cstdio>
#include <memory>

#include "eval/evaluation_preparation.h"
#include "eval/evaluation_state.h"
#include "eval/search_board.h"
#include "search/search_move_generator.h"
#include "search/search_moves.h"

namespace {

// Carries nothing, because the message is already written through the context's failure pointer
// when it is thrown.
struct PerftStopped {};

// What one count works on: its own board and tables, a move list per ply, and the line to the node
// being counted for the failure message.
struct PerftContext {
    EvaluationState state;
    std::string *failure = nullptr;
    // Indexed by ply, as line is, so a count may go at most 64 plies deep.
    ScoredMove lists[64][MAX_MOVES];
    // For the divide count, whose recursion starts at ply 1.
    ScoredMove rootList[MAX_MOVES];
    Move line[64];
};

#if TORVANE_CHECKING
// Writes from and to squares only, as in "e2e4 e7e5"; a promotion piece is not shown.
std::string lineText(const Move *line, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        char square[8];
        std::snprintf(square, sizeof square, "%c%c%c%c", 'a' + fileOf(moveFrom(line[i])),
                      '1' + rankOf(moveFrom(line[i])), 'a' + fileOf(moveTo(line[i])), '1' + rankOf(moveTo(line[i])));
        if (!text.empty()) text += ' ';
        text += square;
    }
    return text;
}
#endif

// Needs a depth of at least 1. From the usual starting position depth 1 gives 20 leaves and depth
// 2 gives 20 * 20 = 400.
template <int Side>
uint64_t perftNode(PerftContext &ctx, const NodeState &node, Move incoming, int depth, int ply) {
    SearchBoard &b = ctx.state.board;
    ScoredMove *list = ctx.lists[ply];
    generateSearchMoves<Side>(b, list, incoming, node);
    uint64_t leaves = 0;
    for (ScoredMove *entry = list; !isListEnd(*entry); ++entry) {
        const Move move = entry->move;
        // A fresh copy for each move, so that one sibling's updates never reach the next.
        NodeState child = node;
        PlayedMove played;
        // No take-back follows a refused move: this relies on the refusal leaving the board as it
        // was.
        if (!playSearchMove<Side>(ctx.state, move, child, played)) continue;
        // The king test needs the move on the board, so an illegal move must still be taken back
        // here.
        if (moverKingAttacked<Side>(b, move)) {
            takeBackSearchMove<Side>(b, move, played.captured);
            continue;
        }
        ctx.line[ply] = move;
#if TORVANE_CHECKING
        // Compared before going deeper, so the reported line ends at the move after which the
        // fields first differ.
        std::string difference = compareWithRecomputation(ctx.state, child);
        if (!difference.empty()) {
            if (ctx.failure != nullptr) *ctx.failure = "after " + lineText(ctx.line, ply + 1) + ": " + difference;
            // Skips the take-backs of the whole line; that does no harm, as the context is dropped
            // with its board.
            throw PerftStopped{};
        }
#endif
        // At depth 1 the legal move itself is the leaf, and no moves are generated below it.
        leaves += depth <= 1 ? 1 : perftNode<Side ^ 1>(ctx, child, move, depth - 1, ply + 1);
        takeBackSearchMove<Side>(b, move, played.captured);
    }
    return leaves;
}

// Works on a copy because the preparation writes into the position. Board and node are both taken
// from that copy after its keys are computed, so they start out in agreement.
NodeState prepareRoot(EvaluationState &state, const Position &root) {
    Position copy = root;
    prepareEvaluation(state, copy);
    computeKeys(copy);
    copy.searchPly = 0;
    fillSearchBoard(state.board, copy);
    return nodeStateOf(copy);
}

}  // namespace

uint64_t searchPerft(const Position &root, int side, int depth, Move incoming, std::string *failure) {
    if (depth <= 0) return 1;
    const auto ctx = std::make_unique<PerftContext>();
    const NodeState node = prepareRoot(ctx->state, root);
    ctx->failure = failure;
    try {
        return side == WHITE ? perftNode<WHITE>(*ctx, node, incoming, depth, 0)
                             : perftNode<BLACK>(*ctx, node, incoming, depth, 0);
    } catch (const PerftStopped &) {
        // A position without legal moves also counts 0; only the text in failure, written on a
        // difference alone, tells the two apart.
        return 0;
    }
}

uint64_t searchPerftDivide(const Position &root, int side, int depth, Move incoming, PerftDivideEntry *entries,
                           int &count, std::string *failure) {
    // Set before the early return, so a depth of 0 yields a total of 1 with no entries.
    count = 0;
    if (depth <= 0) return 1;
    const auto ctx = std::make_unique<PerftContext>();
    EvaluationState &state = ctx->state;
    SearchBoard &b = state.board;
    const NodeState node = prepareRoot(state, root);
    ctx->failure = failure;
    ScoredMove *const rootList = ctx->rootList;
    side == WHITE ? generateSearchMoves<WHITE>(b, rootList, incoming, node)
                  : generateSearchMoves<BLACK>(b, rootList, incoming, node);
    uint64_t total = 0;
    try {
        for (ScoredMove *entry = rootList; !isListEnd(*entry); ++entry) {
            const Move move = entry->move;
            NodeState child = node;
            PlayedMove played;
            bool legal = side == WHITE ? playSearchMove<WHITE>(state, move, child, played)
                                       : playSearchMove<BLACK>(state, move, child, played);
            if (!legal) continue;
            // From here legal covers both tests, since the take-back below is due whether or not
            // the king is attacked.
            legal = !(side == WHITE ? moverKingAttacked<WHITE>(b, move) : moverKingAttacked<BLACK>(b, move));
            uint64_t leaves = 0;
            if (legal) {
                ctx->line[0] = move;
#if TORVANE_CHECKING
                std::string difference = compareWithRecomputation(state, child);
                if (!difference.empty()) {
                    if (failure != nullptr) *failure = "after " + lineText(ctx->line, 1) + ": " + difference;
                    throw PerftStopped{};
                }
#endif
                leaves = depth == 1      ? 1
                         : side == WHITE ? perftNode<BLACK>(*ctx, child, move, depth - 1, 1)
                                         : perftNode<WHITE>(*ctx, child, move, depth - 1, 1);
            }
            side == WHITE ? takeBackSearchMove<WHITE>(b, move, played.captured)
                          : takeBackSearchMove<BLACK>(b, move, played.captured);
            if (!legal) continue;
            // The caller's array needs room for each legal root move. After a difference, the
            // entries finished before it remain, with count matching them.
            entries[count++] = {move, leaves};
            total += leaves;
        }
    } catch (const PerftStopped &) {
        return 0;
    }
    return total;
}

Move rootIncomingMove(const Game &g) {
    if (g.currentPly >= 0) return g.history[g.currentPly].move;
    // 0 can mean no square, as a double step only passes over the third or sixth rank.
    if (g.epSquare == 0) return NO_MOVE;
    // White to move: Black's pawn went from the seventh rank over the square to the fifth.
    const int over = g.epSquare;
    // With White to move and square 44, the move runs from 52 to 36.
    return g.sideToMove == WHITE ? makeMove(over + 8, over - 8) : makeMove(over - 8, over + 8);
}

std::string compareWithRecomputation(const EvaluationState &state, const NodeState &node) {
    const SearchBoard &b = state.board;
    const auto &table = state.tables.pieceSquareTable;
    Position p{};
    for (int i = 0; i < 32; ++i) p.pieceSquare[i] = b.pieceSquare[i];
    for (int i = 0; i < 64; ++i) p.board[i] = b.board[i];
    for (int i = 0; i < 33; ++i) {
        p.pieceKind[i] = b.pieceKind[i];
        p.pieceValue[i] = b.pieceValue[i];
    }
    for (int side = 0; side < 2; ++side) {
        // Taken from the node as given: they feed the keys and are not themselves checked.
        p.castleKingside[side] = node.castleKingside[side];
        p.castleQueenside[side] = node.castleQueenside[side];
    }
    computeKeys(p);

    int material = 0, nonPawn[2] = {0, 0}, pieces[2] = {0, 0}, pawns[2] = {0, 0}, files[2] = {0, 0}, placement = 0;
    for (int slot = 0; slot < 32; ++slot) {
        const int s = b.pieceSquare[slot];
        // A negative square marks a slot whose piece is off the board.
        if (s < 0) continue;
        const int side = sideOfSlot(slot), kind = b.pieceKind[slot];
        placement += side == WHITE ? table[WHITE][kind][s] : -table[BLACK][kind][s];
        // The king counts towards placement, but not towards material or the piece counts.
        if (kind == KING) continue;
        material += side == WHITE ? b.pieceValue[slot] : -b.pieceValue[slot];
        if (kind == WHITE_PAWN || kind == BLACK_PAWN) {
            ++pawns[side];
            // One bit per file: pawns on a, c and c give 1 | 4 = 5.
            files[side] |= 1 << fileOf(s);
        } else {
            ++pieces[side];
            nonPawn[side] += b.pieceValue[slot];
        }
    }

    char text[160];
    auto differs = [&](const char *name, long have, long want) {
        std::snprintf(text, sizeof text, "%s is %ld, recomputed %ld", name, have, want);
        return std::string(text);
    };
    if (node.hashKey[0] != p.hashKey[0]) return differs("hashKey word", node.hashKey[0], p.hashKey[0]);
    if (node.hashKey[1] != p.hashKey[1]) return differs("hashKey check", node.hashKey[1], p.hashKey[1]);
    if (node.pawnKey[0] != p.pawnKey[0]) return differs("pawnKey word", node.pawnKey[0], p.pawnKey[0]);
    if (node.pawnKey[1] != p.pawnKey[1]) return differs("pawnKey check", node.pawnKey[1], p.pawnKey[1]);
    if (node.materialBalance != material) return differs("materialBalance", node.materialBalance, material);
    static const char *const sideName[2] = {"White", "Black"};
    for (int side = 0; side < 2; ++side) {
        std::string who = std::string(" of ") + sideName[side];
        if (node.nonPawnMaterial[side] != nonPawn[side])
            return differs(("nonPawnMaterial" + who).c_str(), node.nonPawnMaterial[side], nonPawn[side]);
        if (node.pieceCount[side] != pieces[side])
            return differs(("pieceCount" + who).c_str(), node.pieceCount[side], pieces[side]);
        if (node.pawnCount[side] != pawns[side])
            return differs(("pawnCount" + who).c_str(), node.pawnCount[side], pawns[side]);
        if (node.pawnFiles[side] != files[side])
            return differs(("pawnFiles" + who).c_str(), node.pawnFiles[side], files[side]);
    }
    if (node.placementScore != placement) return differs("placementScore", node.placementScore, placement);
    // Refreshed on a copy, so the sets under test stay untouched.
    SearchBoard sets = b;
    refreshSquareSets(sets);
    for (int side = 0; side < 2; ++side)
        if (sets.sideSquares[side] != b.sideSquares[side])
            return std::string("square set of ") + sideName[side] + " differs";
    // The kind is passed as both values, so the text names the kind, not the sets.
    for (int kind = KING; kind <= BLACK_PAWN; ++kind)
        if (sets.kindSquares[kind] != b.kindSquares[kind]) return differs("square set of the kind", kind, kind);
    if (sets.identityKey != b.identityKey) return "the board's identity key differs";
    return {};
}
