// The weights table as one flat vector of numbers, the tuner's view of it: every value of every
// entry in the table's order, with its range and whether the fit moves it.
#pragma once

#include <string>
#include <vector>

#include "eval/evaluation_weights.h"

struct WeightSlot {
    const WeightsEntry *entry;
    int index;  // within the entry
    // False for thresholds, which the evaluation compares against rather than multiplies: the fit
    // leaves them where they are.
    bool fitted;

    std::string name() const;  // "entry" or "entry[i]"
};

// The slots in the table's order, one per value.
const std::vector<WeightSlot> &weightSlots();

std::vector<double> weightVector(const EvaluationWeights &weights);
// The vector's values rounded and clamped to each entry's range.
EvaluationWeights weightsOf(const std::vector<double> &values);
