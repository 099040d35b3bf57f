#include "draw_slots.h"

#include <algorithm>
#include <cmath>

#include "book/book_choice.h"
#include "book/book_record.h"

namespace {

constexpr uint64_t MIN_GAMES = 20;
constexpr uint64_t MAX_GAMES = 32767;  // twice it still fits the half points field

std::vector<int> slotsWithFavourite(const std::vector<uint64_t> &weights, uint64_t heaviest, int favourite) {
    std::vector<int> slots;
    for (uint64_t w : weights) {
        uint64_t rounded = (2 * static_cast<uint64_t>(favourite) * w + heaviest) / (2 * heaviest);
        slots.push_back(static_cast<int>(rounded));
    }
    return slots;
}

// Twice the share of draws that go to another move than the weights would give them.
double shareGap(const std::vector<uint64_t> &weights, uint64_t weightSum, const std::vector<int> &slots) {
    int slotSum = 0;
    for (int s : slots) slotSum += s;
    double gap = 0;
    for (size_t i = 0; i < weights.size(); ++i)
        gap += std::fabs(static_cast<double>(slots[i]) / slotSum -
                         static_cast<double>(weights[i]) / static_cast<double>(weightSum));
    return gap;
}

}  // namespace

std::vector<int> drawSlots(const std::vector<uint64_t> &weights) {
    uint64_t heaviest = 0, weightSum = 0;
    for (uint64_t w : weights) {
        heaviest = std::max(heaviest, w);
        weightSum += w;
    }
    if (heaviest == 0) return std::vector<int>(weights.size(), 0);
    std::vector<int> best;
    double bestGap = 0;
    for (int favourite = MAX_ENTRY_WEIGHT; favourite >= 1; --favourite) {
        std::vector<int> slots = slotsWithFavourite(weights, heaviest, favourite);
        double gap = shareGap(weights, weightSum, slots);
        if (best.empty() || gap < bestGap - 1e-12) {
            best = slots;
            bestGap = gap;
        }
    }
    return best;
}

MoveTally tallyForSlots(int slots, uint64_t weight) {
    uint64_t games = std::clamp(weight, MIN_GAMES, MAX_GAMES);
    // p = 50 x halfPoints / games gives 1 + floor(p / 10) slots: aim at p = 10 x slots - 5.
    uint64_t halfPoints = slots >= MAX_ENTRY_WEIGHT ? 2 * games : (games * (2 * slots - 1) + 5) / 10;
    // The engine's own arithmetic decides; step the half points until it agrees.
    auto weightOf = [&](uint64_t hp) {
        return bookEntryWeight(BookEntry{static_cast<uint16_t>(games), static_cast<uint16_t>(hp), 1});
    };
    while (halfPoints > 0 && weightOf(halfPoints) > slots) --halfPoints;
    while (halfPoints < 2 * games && weightOf(halfPoints) < slots) ++halfPoints;
    return MoveTally{games, halfPoints};
}
