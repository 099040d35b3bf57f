// Time budgets from the clock settings, and the 100 ms timer that spends them.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/game.h"

// Both budgets of a search that only a stop ends: thirty days in tenths of a second.
inline constexpr int UNLIMITED_BUDGET = 25920000;

// Tenths of a second left of the soft and hard budgets; they run on below zero, and only the step
// from 1 to 0 counts.
extern std::atomic<int32_t> softTicks;
extern std::atomic<int32_t> hardTicks;
// Non-zero once the soft budget is used up.
extern std::atomic<int32_t> softTimeExpired;
extern std::atomic<int32_t> timerId;

// Set by the driver while the soft budget must not stop the search.
extern std::atomic<int32_t> failHighPending;
extern std::atomic<int32_t> scoreDropping;

// Writes depthLimit, moveTimeTarget and moveTimeLimit of the game.
void allocateTime(Game &g);

// Arms the 100 ms timer with the two budgets; returns true when no timer could be created.
bool startTimer(int soft, int hard);
// One tick of the timer whose identifier is given.
void onTimerTick(int id);
// Ends the timer and waits for its thread; nothing when none runs.
void stopTimer();
