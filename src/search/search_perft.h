// Leaf counts made with the search's own generation, play and take-back, as a check of those
// against the rules generator; and the comparison of a node's incremental fields with a full
// recomputation.
#pragma once

#include <cstdint>
#include <string>

#include "board/game.h"
#include "board/position.h"

struct EvaluationState;

// Leaves at depth plies below the position with the side to move; incoming is the move that led to
// it (NO_MOVE for none), which decides en passant at the root. The position's evaluation fields are
// prepared first. In a checking build every node is compared with a recomputation; on the
// first difference the count stops and failure (when given) describes it. Each count works on a
// board and tables of its own.
uint64_t searchPerft(const Position &root, int side, int depth, Move incoming = NO_MOVE,
                     std::string *failure = nullptr);

// Per root move: the counts below each legal move, in generation order; returns the total.
struct PerftDivideEntry {
    Move move;
    uint64_t leaves;
};
uint64_t searchPerftDivide(const Position &root, int side, int depth, Move incoming, PerftDivideEntry *entries,
                           int &count, std::string *failure = nullptr);

// The move that led to the game's position, as the search's generation needs it for en passant:
// the last move played, or a double step behind the game's en-passant square after a set-up.
Move rootIncomingMove(const Game &g);

// Empty when the node's keys, pawn keys, material, piece material, counts, placement and pawn
// files equal those recomputed from the state's board and tables and the node's castling states;
// else the first field that differs, with both values.
std::string compareWithRecomputation(const EvaluationState &state, const NodeState &node);
