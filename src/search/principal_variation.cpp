/*
 * Lays every chain out in one pool and flattens chain 0 into the published arrays, walking its
 * links before the lock is taken so that only the array copies run under it.
 */
#include "search/principal_variation.h"

#include <cstring>

PrincipalVariation::PrincipalVariation() {
    int start = 0;
    for (int p = 0; p < PV_PLIES; ++p) {
        // Chain 0 takes links 0 to 59, chain 1 links 60 to 118, the last chain a single link.
        const int length = PV_PLIES - p;
        for (int i = 0; i < length; ++i) {
            pool[start + i].move = NO_MOVE;
            pool[start + i].next = i + 1 < length ? &pool[start + i + 1] : nullptr;
        }
        lines[p] = &pool[start];
        start += length;
    }
}

void clearPv(PrincipalVariation &pv) {
    {
        LockGuard guard(pv.lock);
        std::memset(pv.principal, 0, sizeof pv.principal);
    }
    // Emptying the head is enough: copyRootLine stops at the first NO_MOVE.
    for (PvNode *head : pv.lines) head->move = NO_MOVE;
}

void copyRootLine(const PrincipalVariation &pv, Move *line) {
    std::memset(line, 0, PV_LENGTH * sizeof(Move));
    int n = 0;
    for (const PvNode *link = pv.lines[0]; link != nullptr && link->move != NO_MOVE && n < PV_LENGTH - 1;
         link = link->next)
        line[n++] = link->move;
}

void publishLine(PrincipalVariation &pv, const Move *line) {
    LockGuard guard(pv.lock);
    // Reads all PV_LENGTH entries, however early the line ends.
    std::memcpy(pv.principal, line, sizeof pv.principal);
    pv.principal[PV_LENGTH - 1] = NO_MOVE;
    std::memcpy(pv.display, pv.principal, sizeof pv.display);
}

void publishPv(PrincipalVariation &pv) {
    Move line[PV_LENGTH];
    copyRootLine(pv, line);
    publishLine(pv, line);
}

int dropFirstPvMove(PrincipalVariation &pv) {
    Move *line = pv.principal;
    // A lone move stays in place; A, B, C becomes B, C and returns 2.
    if (line[0] == NO_MOVE || line[1] == NO_MOVE) return 0;
    int i = 0;
    for (; i + 1 < PV_LENGTH && line[i] != NO_MOVE; ++i) line[i] = line[i + 1];
    line[PV_LENGTH - 1] = NO_MOVE;
    int left = 0;
    while (left < PV_LENGTH && line[left] != NO_MOVE) ++left;
    return left;
}
