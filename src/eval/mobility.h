// Mobility of the queens, rooks, bishops and knights, the enemy pieces they hit, and the weight with
// which they bear on the squares around the enemy king (stages 0..2).
#pragma once

#include <cstdint>

#include "eval/evaluation_weights.h"
#include "eval/search_board.h"

// The zone of the king on the square: the squares next to it or to the square in front of it (seen
// from the enemy side; the king's own square on its last rank), with both centres included.
uint64_t kingZone(int kingSquare, int side);

// From White's point of view, a multiple of the weights' mobility unit.
int evaluateMobility(const SearchBoard &b, const EvaluationWeights &w = BUILTIN_WEIGHTS);

// One side's walk: what its queen, rooks, bishops and knights reach.
struct SideMobility {
    int reached;    // empty squares
    int hits;       // enemy pieces
    int weight;     // zone squares seen, by the weight of the seeing piece, plus the pawn front
    int attackers;  // pieces reaching the zone, the queen counting two
};
SideMobility sideMobility(const SearchBoard &b, int side, const EvaluationWeights &w);
// The side's zone weight as the mobility sum counts it: half of it, once enough attackers come.
int zoneAttack(const SideMobility &side, const EvaluationWeights &w);
