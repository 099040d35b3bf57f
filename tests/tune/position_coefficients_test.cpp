// The tuner's coefficients against the engine's own evaluation: on the random games' positions,
// base + coefficients x weights is the evaluation's exact term sum under weights other than those the
// coefficients were taken at, for every weight the evaluation is linear in.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>

#include "../../tools/tune/logistic_fit.h"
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

namespace {

TEST(PositionCoefficients, TheFitFindsWeightsTheResultsWereMadeWith) {
    // Results made by the engine's own evaluation under other values of five weights; from the
    // built-in values, the fit over the coefficients finds those values again.
    const std::vector<SidedPosition> positions = gamePositions();
    const std::vector<WeightSlot> &slots = weightSlots();
    const std::map<std::string, int32_t> made = {
        {"doubledPawn", 70}, {"openFileRook", 110}, {"bishopPair", 20}, {"connectedRooks", 90}, {"backwardPawn", 45}};
    EvaluationWeights target = BUILTIN_WEIGHTS;
    std::vector<bool> fitted(slots.size(), false);
    for (size_t s = 0; s < slots.size(); ++s)
        if (made.count(slots[s].entry->name)) {
            entryValues(target, *slots[s].entry)[0] = made.at(slots[s].entry->name);
            fitted[s] = true;
        }
    const double k = 0.01;
    WeightedEvaluator evaluator;
    std::vector<FitSample> train, heldOut;
    for (size_t i = 0; i < positions.size(); i += 2) {
        const SidedPosition &p = positions[i];
        const double score = double(evaluator.whiteTermsTotal(p.position, p.side, target)) / BREAKDOWN_PER_CENTIPAWN;
        (i % 10 == 0 ? heldOut : train)
            .push_back(positionCoefficients(evaluator, p.position, p.side, BUILTIN_WEIGHTS, sigmoid(k, score)));
    }
    EXPECT_NEAR(fitScale(train, weightVector(target)), k, 1e-5);

    FitOptions options;
    options.fitted = fitted;
    options.maxEpochs = options.patience = 300;
    options.batchSize = 128;
    const FitResult result =
        fitWeights(train, heldOut, weightVector(BUILTIN_WEIGHTS), k, options, [](const FitProgress &) {});
    const EvaluationWeights found = weightsOf(result.weights);
    for (const auto &[name, value] : made)
        for (const WeightsEntry &e : weightsEntries())
            if (name == e.name) {
                EXPECT_NEAR(entryValues(found, e)[0], value, 1) << name;
            }
    EXPECT_LT(result.heldOutError, 1e-7);
}

}  // namespace

namespace {

TEST(PositionCoefficients, ErrorGradientOfEachWeightMatchesTheEngineFiniteDifference) {
    // The fit's gradient, from the coefficients, against the error of the engine's own scores with
    // each weight one unit down and up, for every weight the evaluation is linear in.
    const std::vector<SidedPosition> all = gamePositions();
    std::vector<SidedPosition> positions;
    for (size_t i = 0; i < all.size(); i += 41) positions.push_back(all[i]);
    const std::vector<WeightSlot> &slots = weightSlots();
    const double k = 0.006;
    WeightedEvaluator evaluator;
    std::vector<FitSample> samples;
    for (size_t i = 0; i < positions.size(); ++i)
        samples.push_back(positionCoefficients(evaluator, positions[i].position, positions[i].side, BUILTIN_WEIGHTS,
                                               double(i % 3) / 2));
    std::vector<double> gradient;
    errorGradient(samples, weightVector(BUILTIN_WEIGHTS), k, gradient);
    auto engineError = [&](const EvaluationWeights &weights) {
        double sum = 0;
        for (size_t i = 0; i < positions.size(); ++i) {
            const double score = double(evaluator.whiteTermsTotal(positions[i].position, positions[i].side, weights)) /
                                 BREAKDOWN_PER_CENTIPAWN;
            const double d = samples[i].result - sigmoid(k, score);
            sum += d * d;
        }
        return sum / double(positions.size());
    };
    int nonZero = 0;
    for (size_t s = 0; s < slots.size(); ++s) {
        if (!slots[s].fitted || NOT_LINEAR.count(slots[s].entry->name)) continue;
        EvaluationWeights down = BUILTIN_WEIGHTS, up = BUILTIN_WEIGHTS;
        --entryValues(down, *slots[s].entry)[slots[s].index];
        ++entryValues(up, *slots[s].entry)[slots[s].index];
        const double difference = (engineError(up) - engineError(down)) / 2;
        EXPECT_NEAR(gradient[s], difference, 1e-3 * std::abs(difference) + 1e-12) << slots[s].name();
        nonZero += difference != 0;
    }
    EXPECT_GT(nonZero, 100);
}

}  // namespace
