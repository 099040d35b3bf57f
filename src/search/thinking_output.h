// Thinking lines in the xboard and UCI forms, and the stat01 line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/position.h"

// "mate %d" or "cp %d" for a score from the root side's view.
void formatUciScore(int score, char *out, size_t size);
// The score as xboard shows it: centipawns, or 100000 plus the moves to mate.
int xboardScore(int score);

// What a thinking line's score is: the value of its line, or only a bound on it (the UCI line then
// says "lowerbound" or "upperbound"; xboard has no word for it).
enum class ScoreBound { EXACT, LOWER, UPPER };

// One thinking line from the display variation; nothing while posting is off. The list, move, side
// and position are accepted for the caller's convenience only.
void printThinking(const ScoredMove *list, Move move, int score, uint32_t elapsedMs, int depth, int side,
                   const Position &root, int uciMode, ScoreBound bound = ScoreBound::EXACT);

// A root move's null-window bound before its re-search, with the move alone as its line: printed
// under UCI only, since an xboard interface would take it for the move's score.
void printRootBound(Move move, int score, ScoreBound bound, uint32_t elapsedMs, int depth, int uciMode);

// The thinking line's text without its line end, for the given figures.
void formatThinking(char *out, size_t size, int score, uint32_t elapsedMs, int depth, uint64_t nodes,
                    const Move *variation, int uciMode, ScoreBound bound = ScoreBound::EXACT);

void printStat01();
