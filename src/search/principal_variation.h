// The published principal variation and the lock that guards it.
#pragma once

#include "board/position.h"
#include "platform/lock.h"

inline constexpr int PV_LENGTH = 60;

extern Move principalVariation[PV_LENGTH];
extern Move displayVariation[PV_LENGTH];
extern Lock pvLock;

// Removes the first move; returns the moves left, or 0 when fewer than two were there.
int dropFirstPvMove();
