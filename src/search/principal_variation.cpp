#include "search/principal_variation.h"

#include <cstring>

Move principalVariation[PV_LENGTH];
Move displayVariation[PV_LENGTH];
Lock pvLock;

namespace {

// Chain p holds links pvPool[start(p) .. start(p) + 60 - p - 1].
PvNode pvPool[PV_PLIES * (PV_PLIES + 1) / 2];

struct PvPoolBuilder {
    PvPoolBuilder() {
        int start = 0;
        for (int p = 0; p < PV_PLIES; ++p) {
            int length = PV_PLIES - p;
            for (int i = 0; i < length; ++i) {
                pvPool[start + i].move = 0;
                pvPool[start + i].next = i + 1 < length ? &pvPool[start + i + 1] : nullptr;
            }
            PvLines[p] = &pvPool[start];
            start += length;
        }
    }
};

}  // namespace

PvNode *PvLines[PV_PLIES];

namespace {
const PvPoolBuilder buildPvPool;
}  // namespace

void clearPv() {
    {
        LockGuard guard(pvLock);
        std::memset(principalVariation, 0, sizeof principalVariation);
    }
    for (PvNode *head : PvLines) head->move = 0;
}

void copyRootLine(Move *line) {
    std::memset(line, 0, PV_LENGTH * sizeof(Move));
    int n = 0;
    for (const PvNode *link = PvLines[0]; link != nullptr && link->move != 0 && n < PV_LENGTH - 1; link = link->next)
        line[n++] = link->move;
}

void publishLine(const Move *line) {
    LockGuard guard(pvLock);
    std::memcpy(principalVariation, line, sizeof principalVariation);
    principalVariation[PV_LENGTH - 1] = 0;
    std::memcpy(displayVariation, principalVariation, sizeof displayVariation);
}

void publishPv() {
    Move line[PV_LENGTH];
    copyRootLine(line);
    publishLine(line);
}

int dropFirstPvMove() {
    if (principalVariation[0] == 0 || principalVariation[1] == 0) return 0;
    int i = 0;
    for (; i + 1 < PV_LENGTH && principalVariation[i] != 0; ++i) principalVariation[i] = principalVariation[i + 1];
    principalVariation[PV_LENGTH - 1] = 0;
    int left = 0;
    while (left < PV_LENGTH && principalVariation[left] != 0) ++left;
    return left;
}
