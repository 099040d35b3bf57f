// Early fetches of what a child node reads first, issued while its move is played: the keys are
// those of a plain move (a capture's victim taken off) with the castling states unchanged; where
// that is wrong the fetch is merely wasted.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "eval/evaluation_cache.h"
#include "eval/evaluation_state.h"
#include "eval/search_board.h"
#include "search/transposition_table.h"

// The evaluation cache entry of the position after the move, for a child that evaluates first
// thing; Side is the side to move in the child.
template <int Side>
inline void prefetchChildEvaluation(EvaluationState &state, const NodeState &node, int from, int to) {
    const SearchBoard &b = state.board;
    const int piece = b.board[from], victim = b.board[to];
    uint64_t child = b.identityKey ^ slotSquareKey(piece, from) ^ slotSquareKey(piece, to);
    if (victim != EMPTY) child ^= slotSquareKey(victim, to) ^ slotKindKey(victim, b.pieceKind[victim]);
    __builtin_prefetch(&state.cache.entry(state.cache.keyFor(child, node, Side)));
}

// The transposition table slot of the position after the move; Side as above.
template <int Side>
inline void prefetchChildTableSlot(const TranspositionTable &table, const SearchBoard &b, const NodeState &node,
                                   int from, int to) {
    const int piece = b.board[from], victim = b.board[to];
    const int kind = b.pieceKind[piece];
    uint32_t word = node.hashKey[0] ^ KeyTableA[keyIndex(kind, piece, from)] ^ KeyTableA[keyIndex(kind, piece, to)];
    if (victim != EMPTY) word ^= KeyTableA[keyIndex(b.pieceKind[victim], victim, to)];
    const uint32_t childKey[2] = {word, 0};
    __builtin_prefetch(&table.slotOf(childKey, Side));
}
