// Thinking lines in the xboard and UCI forms, and the stat01 line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/position.h"

// "mate %d" or "cp %d" for a score from the root side's view.
void formatUciScore(int score, char *out, size_t size);
// The score as xboard shows it: centipawns, or 100000 plus the moves to mate.
int xboardScore(int score);

// One thinking line from the display variation; nothing while posting is off. The list, move, side
// and position are accepted for the caller's convenience only.
void printThinking(const ScoredMove *list, Move move, int score, uint32_t elapsedMs, int depth, int side,
                   const Position &root, int uciMode);

// The thinking line's text without its line end, for the given figures.
void formatThinking(char *out, size_t size, int score, uint32_t elapsedMs, int depth, uint64_t nodes,
                    const Move *variation, int uciMode);

void printStat01();
