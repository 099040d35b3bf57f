#include "search/quiescence.h"

#include <bit>

#include "board/attack_sets.h"
#include "board/move_tables.h"
#include "eval/evaluation.h"
#include "eval/evaluation_cache.h"
#include "eval/search_board.h"
#include "search/move_pick.h"
#include "search/node_search.h"
#include "search/principal_variation.h"
#include "search/search_context.h"
#include "search/search_move_generator.h"

namespace {

// Ordering scores of the captures: the most valuable victim by the least valuable attacker first.
constexpr int QUEEN_PROMOTION_SCORE = 103;
constexpr int EN_PASSANT_SCORE = 10;
constexpr int DELTA_MARGIN = 1000;

}  // namespace

template <int Side>
int quiescence(SearchContext &ctx, Move move, int depth, int alpha, int beta, NodeState &node) {
    constexpr int Enemy = Side ^ 1;
    constexpr int first = Side == WHITE ? 0 : 16;
    constexpr int ownPawn = Side == WHITE ? WHITE_PAWN : BLACK_PAWN;
    constexpr int enemyKingSlot = Side == WHITE ? BLACK_KING_SLOT : WHITE_KING_SLOT;
    EvaluationState &state = ctx.eval;
    const SearchBoard &b = state.board;
    const int ply = node.searchPly;
    const int alphaArgument = alpha;

    if (ply == MAX_PLY) return evaluate(state, Side, node);
    const int e = evaluate(state, Side, node);
    if (e > alpha) {
        if (e >= beta) return e;
        alpha = e;
    }

    auto captureScore = [&](int from, int to) {
        return 12 + (b.pieceValue[b.board[to]] - b.pieceValue[b.board[from]]) / 400;
    };

    ScoredMove *const list = ctx.plyMoves[ply];
    ScoredMove *out = list;
    const uint64_t occupied = b.sideSquares[WHITE] | b.sideSquares[BLACK];
    const uint64_t enemies = b.sideSquares[Enemy];
    constexpr int lastRankButOne = Side == WHITE ? 6 : 1;
    // Captures in the order of the move tables: slot by slot, ray by ray, the nearest piece on each.
    // Adds the captures of one piece of the kind on s; false when one of them takes the enemy king.
    auto addCaptures = [&]<int Kind>(int s) -> bool {
        if constexpr (Kind == ownPawn) {
            // The move table's order: the advance (a promotion only), then the captures towards
            // the a-file and the h-file.
            const bool promotes = rankOf(s) == lastRankButOne;
            if (!promotes && (PawnAttacks[Side][s] & enemies) == 0) return true;
            constexpr int ahead = Side == WHITE ? 8 : -8;
            if (promotes && b.board[s + ahead] == EMPTY)
                *out++ = withScore(makeMove(s, s + ahead, MOVE_PROMOTE_QUEEN), QUEEN_PROMOTION_SCORE);
            for (int t : {s + ahead - 1, s + ahead + 1}) {
                if (fileOf(t) - fileOf(s) != (t - s - ahead) || !((enemies >> t) & 1)) continue;
                if (b.board[t] == enemyKingSlot) return false;
                if (promotes)
                    *out++ = withScore(makeMove(s, t, MOVE_PROMOTE_QUEEN), QUEEN_PROMOTION_SCORE);
                else
                    *out++ = withScore(makeMove(s, t), captureScore(s, t));
            }
        } else if constexpr (Kind == KNIGHT || Kind == KING) {
            const uint64_t leaps = Kind == KNIGHT ? KnightAttacks[s] : KingAttacks[s];
            if ((leaps & enemies) == 0) return true;
            for (const PieceStep *step = PieceMoveTable[Kind][s]; step->target >= 0; ++step) {
                const int t = step->target;
                if (!((enemies >> t) & 1)) continue;
                if (b.board[t] == enemyKingSlot) return false;
                *out++ = withScore(makeMove(s, t), captureScore(s, t));
            }
        } else {
            // An attack set holds at most the nearest piece of each ray.
            const uint64_t captures = pieceAttacks(Kind, s, occupied) & enemies;
            if (captures == 0) return true;
            constexpr int firstRay = Kind == BISHOP ? 4 : 0;
            constexpr int lastRay = Kind == ROOK ? 4 : 8;
            for (int d = firstRay; d < lastRay; ++d) {
                const uint64_t hit = Rays[d][s] & captures;
                if (hit == 0) continue;
                const int t = std::countr_zero(hit);
                if (b.board[t] == enemyKingSlot) return false;
                *out++ = withScore(makeMove(s, t), captureScore(s, t));
            }
        }
        return true;
    };
    // The first eight slots keep their home kinds (a promotion keeps its pawn's slot); the pawn
    // slots may hold promoted pieces.
    const int32_t *square = b.pieceSquare + first;
    if (!addCaptures.template operator()<KING>(square[0])) return ILLEGAL_SCORE;
    if (square[1] >= 0 && !addCaptures.template operator()<QUEEN>(square[1])) return ILLEGAL_SCORE;
    if (square[2] >= 0 && !addCaptures.template operator()<ROOK>(square[2])) return ILLEGAL_SCORE;
    if (square[3] >= 0 && !addCaptures.template operator()<ROOK>(square[3])) return ILLEGAL_SCORE;
    if (square[4] >= 0 && !addCaptures.template operator()<BISHOP>(square[4])) return ILLEGAL_SCORE;
    if (square[5] >= 0 && !addCaptures.template operator()<BISHOP>(square[5])) return ILLEGAL_SCORE;
    if (square[6] >= 0 && !addCaptures.template operator()<KNIGHT>(square[6])) return ILLEGAL_SCORE;
    if (square[7] >= 0 && !addCaptures.template operator()<KNIGHT>(square[7])) return ILLEGAL_SCORE;
    for (int slot = first + 8; slot < first + 16; ++slot) {
        const int s = b.pieceSquare[slot];
        if (s < 0) continue;
        bool kept;
        switch (b.pieceKind[slot]) {
            case ownPawn:
                kept = addCaptures.template operator()<ownPawn>(s);
                break;
            case QUEEN:
                kept = addCaptures.template operator()<QUEEN>(s);
                break;
            case ROOK:
                kept = addCaptures.template operator()<ROOK>(s);
                break;
            case BISHOP:
                kept = addCaptures.template operator()<BISHOP>(s);
                break;
            default:
                kept = addCaptures.template operator()<KNIGHT>(s);
                break;
        }
        if (!kept) return ILLEGAL_SCORE;
    }
    out = addEnPassantCaptures<Side>(b, out, move, EN_PASSANT_SCORE);
    *out = 0;
    if (out == list) return e;

    for (ScoredMove *next = list; next != out; ++next) {
        const ScoredMove picked = pickBestEntry(next, out);
        const Move m = entryMove(picked);

        int gain = moveKind(m) == MOVE_EN_PASSANT ? 400 : b.pieceValue[b.board[moveTo(m)]];
        if (isPromotion(m)) gain += 4000;
        if (e + DELTA_MARGIN + gain < alpha) continue;
        {
            // The child evaluates first thing: its cache entry is fetched while the move is played.
            // The key is that of a plain capture with the castling states unchanged; where that is
            // wrong the fetch is merely wasted.
            const int from = moveFrom(m), to = moveTo(m);
            const int piece = b.board[from], victim = b.board[to];
            uint64_t child = b.identityKey ^ slotSquareKey(piece, from) ^ slotSquareKey(piece, to);
            if (victim != EMPTY) child ^= slotSquareKey(victim, to) ^ slotKindKey(victim, b.pieceKind[victim]);
            __builtin_prefetch(&state.cache.entry(state.cache.keyFor(child, node, Enemy)));
        }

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
