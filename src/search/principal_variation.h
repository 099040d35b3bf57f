// The lines through which nodes pass their best continuation up, and the published principal
// variation with the lock that guards it.
#pragma once

#include "board/position.h"
#include "platform/lock.h"

inline constexpr int PV_LENGTH = 60;
inline constexpr int PV_PLIES = 60;

// A link of a line; the chain of ply p has 60 - p links, made once with the search's context.
struct PvNode {
    PvNode *next;
    Move move;
};

// One search's lines: the chains its nodes pass up, and the published principal variation with
// its display copy and the lock that guards them.
struct PrincipalVariation {
    PrincipalVariation();
    PrincipalVariation(const PrincipalVariation &) = delete;
    PrincipalVariation &operator=(const PrincipalVariation &) = delete;

    Move principal[PV_LENGTH] = {};
    Move display[PV_LENGTH] = {};
    Lock lock;
    // lines[p] is the line of the node at ply p + 1: its head holds the move into that node.
    PvNode *lines[PV_PLIES];
    // Chain p holds links pool[start(p) .. start(p) + 60 - p - 1].
    PvNode pool[PV_PLIES * (PV_PLIES + 1) / 2];
};

// The line of the node entered at ply parentPly + 1 ends after its own move.
inline void startLine(PrincipalVariation &pv, int parentPly, Move move) {
    PvNode *head = pv.lines[parentPly];
    head->move = move;
    if (head->next != nullptr) head->next->move = NO_MOVE;
}

// The node at ply parentPly + 1 takes the line of its child: the two tails exchange places, so
// nothing is copied and both chains keep their lengths.
inline void spliceLine(PrincipalVariation &pv, int parentPly) {
    if (parentPly + 1 >= PV_PLIES) return;
    PvNode *head = pv.lines[parentPly];
    PvNode *tail = head->next;
    head->next = pv.lines[parentPly + 1];
    pv.lines[parentPly + 1] = tail;
}

// Empties the published variation and the move of every chain head.
void clearPv(PrincipalVariation &pv);
// Publishes chain 0 (at most 60 moves) as the principal variation and its display copy.
void publishPv(PrincipalVariation &pv);
// Copies chain 0 (at most 59 moves, ended by NO_MOVE) into line, which has room for PV_LENGTH moves.
void copyRootLine(const PrincipalVariation &pv, Move *line);
// Publishes the given line (ended by NO_MOVE) as the principal variation and its display copy.
void publishLine(PrincipalVariation &pv, const Move *line);
// Removes the first move; returns the moves left, or 0 when fewer than two were there.
int dropFirstPvMove(PrincipalVariation &pv);
