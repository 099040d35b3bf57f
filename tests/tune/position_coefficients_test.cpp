// The tuner's coefficients against the engine's own evaluation: on the random games' positions,
// base + coefficients x weights is the evaluation's exact term sum under weights other than those the
// coefficients were taken at, for every weight the evaluation is linear in.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>

#include "../../tools/tune/position_coefficients.h"
#include "../../tools/tune/weight_vector.h"
#include "eval/eval_fixture.h"
#include "eval/evaluation_breakdown.h"

using namespace evaltest;

namespace {

// The weights the evaluation does not add up exactly: multiplied with others (mobility's unit with
// what it counts, the unstoppable passer's factor with its offset), halved or quartered with the
// remainder cut (the placement tables' centre and rank steps, the king zone's weights), or moving a
// position between stages or past a threshold (the piece values). Their coefficients hold near the
// weights they were taken at only.
const std::set<std::string> NOT_LINEAR = {"pieceValue",   "rankBonus", "centreStep", "unstoppablePasser",
                                          "mobilityUnit", "hitHalves", "zoneWeight", "pawnFrontWeight"};

TEST(PositionCoefficients, ReproduceTheEvaluationUnderOtherWeights) {
    const std::vector<SidedPosition> positions = gamePositions();
    ASSERT_GT(positions.size(), 1000u);
    const std::vector<WeightSlot> &slots = weightSlots();
    std::mt19937_64 random(23);
    WeightedEvaluator evaluator;
    int checked = 0;
    for (size_t i = 0; i < positions.size(); i += 7) {
        const SidedPosition &p = positions[i];
        const FitSample sample = positionCoefficients(evaluator, p.position, p.side, BUILTIN_WEIGHTS, 1);
        // Every linear weight moved at random, within its range.
        std::vector<double> values = weightVector(BUILTIN_WEIGHTS);
        for (size_t s = 0; s < slots.size(); ++s) {
            if (!slots[s].fitted || NOT_LINEAR.count(slots[s].entry->name)) continue;
            values[s] += double(int(random() % 81) - 40);
        }
        const EvaluationWeights moved = weightsOf(values);
        const std::vector<double> movedValues = weightVector(moved);
        const double expected = double(evaluator.whiteTermsTotal(p.position, p.side, moved)) / BREAKDOWN_PER_CENTIPAWN;
        ASSERT_NEAR(sampleScore(sample, movedValues), expected, 1e-6) << "position " << i;
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
