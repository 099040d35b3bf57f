// Turning a position's move weights into the engine's draw-table slots, so that its choice keeps the
// weights' proportions as closely as whole slots allow.
#pragma once

#include <cstdint>
#include <vector>

#include "book_writer.h"

// Slots for each weight, in the given order: 0 for a move too light to earn a slot of its own, which
// is left out, else 1..11. The favourite gets F slots and every other move F x weight / favourite's
// weight rounded, F being the one of 1..11 that brings the shares closest to the weights (the
// largest on a tie). Meant for at most the five moves a record holds.
std::vector<int> drawSlots(const std::vector<uint64_t> &weights);

// Games and half points that make the engine give a move the slots (1..11): games from the weight
// (at least 20, so that half points can place the score within a tenth), the score in the middle of
// the tenth that the slot count stands for, 100% for 11.
MoveTally tallyForSlots(int slots, uint64_t weight);
