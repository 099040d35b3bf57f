// The lines through which nodes pass their best continuation up, and the published principal
// variation with the lock that guards it.
#pragma once

#include "board/position.h"
#include "platform/lock.h"

inline constexpr int PV_LENGTH = 60;
inline constexpr int PV_PLIES = 60;

extern Move principalVariation[PV_LENGTH];
extern Move displayVariation[PV_LENGTH];
extern Lock pvLock;

// A link of a line; the chain of ply p has 60 - p links, made once for the whole run.
struct PvNode {
    PvNode *next;
    Move move;
};
// PvLines[p] is the line of the node at ply p + 1: its head holds the move into that node.
extern PvNode *PvLines[PV_PLIES];

// The line of the node entered at ply parentPly + 1 ends after its own move.
inline void startLine(int parentPly, Move move) {
    PvNode *head = PvLines[parentPly];
    head->move = move;
    if (head->next != nullptr) head->next->move = 0;
}

// The node at ply parentPly + 1 takes the line of its child: the two tails exchange places, so
// nothing is copied and both chains keep their lengths.
inline void spliceLine(int parentPly) {
    if (parentPly + 1 >= PV_PLIES) return;
    PvNode *head = PvLines[parentPly];
    PvNode *tail = head->next;
    head->next = PvLines[parentPly + 1];
    PvLines[parentPly + 1] = tail;
}

// Empties the published variation and the move of every chain head.
void clearPv();
// Publishes chain 0 (at most 60 moves) as the principal variation and its display copy.
void publishPv();
// Copies chain 0 (at most 59 moves, ended by 0) into line, which has room for PV_LENGTH moves.
void copyRootLine(Move *line);
// Publishes the given line (ended by 0) as the principal variation and its display copy.
void publishLine(const Move *line);
// Removes the first move; returns the moves left, or 0 when fewer than two were there.
int dropFirstPvMove();
