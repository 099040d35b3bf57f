#include "search/principal_variation.h"

Move principalVariation[PV_LENGTH];
Move displayVariation[PV_LENGTH];
Lock pvLock;

int dropFirstPvMove() {
    if (principalVariation[0] == 0 || principalVariation[1] == 0) return 0;
    int i = 0;
    for (; i + 1 < PV_LENGTH && principalVariation[i] != 0; ++i) principalVariation[i] = principalVariation[i + 1];
    principalVariation[PV_LENGTH - 1] = 0;
    int left = 0;
    while (left < PV_LENGTH && principalVariation[left] != 0) ++left;
    return left;
}
