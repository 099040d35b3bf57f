/*
 * Lays all the evaluation's weights out as one flat vector for the fit and turns such a vector
 * back into weights. The slot list, built once from the table of entries, fixes the order; both
 * conversions and the term indices of the samples follow it, so a vector is only meaningful
 * against this list.
 */
#include "weight_vector.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Thresholds: the evaluation tests a sum against them, so the score is a step function of each.
constexpr const char *THRESHOLDS[] = {"tradeLead", "tradePawnSlack", "attackMaterial", "zoneAttackersNeeded",
                                      "endgameMaterial"};

bool isThreshold(const char *name) {
    for (const char *t : THRESHOLDS)
        if (std::strcmp(t, name) == 0) return true;
    return false;
}

std::vector<WeightSlot> makeSlots() {
    std::vector<WeightSlot> slots;
    // A slot keeps the entry's address, so the table must outlive the slots. Thresholds get slots
    // too, unfitted, which keeps the vector complete.
    for (const WeightsEntry &e : weightsEntries())
        for (int i = 0; i < e.count; ++i) slots.push_back({&e, i, !isThreshold(e.name)});
    return slots;
}

}  // namespace

std::string WeightSlot::name() const {
    if (entry->count == 1) return entry->name;
    return std::string(entry->name) + "[" + std::to_string(index) + "]";
}

const std::vector<WeightSlot> &weightSlots() {
    // Initialisation of a local static is thread-safe, so worker threads may make the first call.
    static const std::vector<WeightSlot> slots = makeSlots();
    return slots;
}

std::vector<double> weightVector(const EvaluationWeights &weights) {
    std::vector<double> values;
    for (const WeightSlot &s : weightSlots()) values.push_back(entryValues(weights, *s.entry)[s.index]);
    return values;
}

EvaluationWeights weightsOf(const std::vector<double> &values) {
    EvaluationWeights weights = BUILTIN_WEIGHTS;
    const std::vector<WeightSlot> &slots = weightSlots();
    for (size_t i = 0; i < slots.size() && i < values.size(); ++i) {
        const WeightsEntry &e = *slots[i].entry;
        // Rounded to the whole numbers the evaluation holds, then kept within the entry's limits:
        // 12.5 becomes 13, or 12 if that is the highest allowed. Slots beyond a short vector keep
        // the built-in value.
        const double v = std::clamp(std::round(values[i]), double(e.lowest), double(e.highest));
        entryValues(weights, e)[slots[i].index] = static_cast<int32_t>(v);
    }
    return weights;
}
