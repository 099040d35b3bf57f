// The fit on data whose answer is known: the error's analytic gradient against its finite
// difference, K and the weights recovered from results made with them, the pull towards the start,
// the stop on the held-out set.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "../../tools/tune/logistic_fit.h"

namespace {

// Samples with a few random terms each over weights.size() weights, and their results as the
// logistic of the score under those weights and K (fractions, so that the best fit is exact).
std::vector<FitSample> syntheticSamples(size_t count, const std::vector<double> &weights, double k, uint64_t seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-3, 3);
    std::vector<FitSample> samples(count);
    for (FitSample &s : samples) {
        s.base = value(random) * 20;
        for (uint32_t i = 0; i < weights.size(); ++i)
            if (random() % 3 == 0) s.terms.push_back({i, float(std::round(value(random) * 4) / 4)});
        s.result = sigmoid(k, sampleScore(s, weights));
    }
    return samples;
}

const std::vector<double> TRUE_WEIGHTS = {100, -40, 25, 60, -10, 5, 80, -75};
constexpr double TRUE_K = 0.01;

TEST(LogisticFit, GradientMatchesTheFiniteDifference) {
    std::vector<FitSample> samples = syntheticSamples(300, TRUE_WEIGHTS, TRUE_K, 5);
    // Results of played games, away from the optimum, so that every component is far from 0.
    for (size_t i = 0; i < samples.size(); ++i) samples[i].result = double(i % 3) / 2;
    for (const std::vector<double> &at : {TRUE_WEIGHTS, std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0},
                                          std::vector<double>{300, 90, -50, 10, 10, 200, -40, 30}}) {
        std::vector<double> gradient;
        errorGradient(samples, at, 0.007, gradient);
        ASSERT_EQ(gradient.size(), at.size());
        for (size_t i = 0; i < at.size(); ++i) {
            const double h = 1e-3;
            std::vector<double> up = at, down = at;
            up[i] += h;
            down[i] -= h;
            const double difference =
                (meanSquaredError(samples, up, 0.007) - meanSquaredError(samples, down, 0.007)) / (2 * h);
            EXPECT_NEAR(gradient[i], difference, 1e-6 * std::abs(difference) + 1e-12) << "weight " << i;
        }
    }
}

TEST(LogisticFit, RecoversKAndTheWeights) {
    const std::vector<FitSample> train = syntheticSamples(4000, TRUE_WEIGHTS, TRUE_K, 1);
    const std::vector<FitSample> heldOut = syntheticSamples(500, TRUE_WEIGHTS, TRUE_K, 2);
    EXPECT_NEAR(fitScale(train, TRUE_WEIGHTS), TRUE_K, 1e-6);

    // From all weights 0, the last one left where it is.
    FitOptions options;
    options.maxEpochs = 400;
    options.patience = 400;
    options.batchSize = 256;
    options.learningRate = 2;
    options.fitted = {true, true, true, true, true, true, true, false};
    options.lowest.assign(8, -1000);
    options.highest.assign(8, 1000);
    std::vector<double> start(8, 0.0);
    start[7] = -75;
    int epochs = 0;
    double lastHeldOut = 1;
    const FitResult result = fitWeights(train, heldOut, start, TRUE_K, options, [&](const FitProgress &p) {
        EXPECT_EQ(p.epoch, epochs++);
        lastHeldOut = p.heldOutError;
    });
    EXPECT_EQ(epochs, 401);
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(result.weights[i], TRUE_WEIGHTS[i], 0.5) << "weight " << i;
    EXPECT_EQ(result.weights[7], -75);
    EXPECT_LE(result.heldOutError, lastHeldOut);
    EXPECT_LT(result.heldOutError, 1e-6);

    // A bound below a weight's true value holds it there.
    options.maxEpochs = options.patience = 20;
    options.highest[0] = 90;
    const FitResult bounded = fitWeights(train, heldOut, start, TRUE_K, options, [](const FitProgress &) {});
    EXPECT_EQ(bounded.weights[0], 90);
}

TEST(LogisticFit, PullHoldsTheWeightsBetweenTheStartAndTheAnswer) {
    const std::vector<FitSample> train = syntheticSamples(2000, TRUE_WEIGHTS, TRUE_K, 6);
    const std::vector<FitSample> heldOut = syntheticSamples(300, TRUE_WEIGHTS, TRUE_K, 7);
    FitOptions options;
    options.maxEpochs = options.patience = 150;
    options.batchSize = 2000;
    const std::vector<double> start(8, 0.0);
    for (double pull : {0.01, 100.0}) {
        options.pull = pull;
        const FitResult result = fitWeights(train, heldOut, start, TRUE_K, options, [](const FitProgress &) {});
        for (size_t i = 0; i < 8; ++i) {
            // Pulled short of the answer, on its side of the start; the strong pull keeps it close.
            EXPECT_GE(result.weights[i] * TRUE_WEIGHTS[i], 0) << "weight " << i << " pull " << pull;
            EXPECT_LT(std::abs(result.weights[i]), std::abs(TRUE_WEIGHTS[i]) - 1) << "weight " << i << " pull " << pull;
            if (pull == 100) {
                EXPECT_LT(std::abs(result.weights[i]), 3) << "weight " << i;
            }
        }
    }
}

TEST(LogisticFit, StopsWhenTheHeldOutErrorNoLongerFalls) {
    // A held-out set whose results disagree with the training set's: its error rises as soon as the
    // fit moves, so the starting weights stay the best and the fit stops after the patience.
    const std::vector<FitSample> train = syntheticSamples(1000, TRUE_WEIGHTS, TRUE_K, 3);
    std::vector<FitSample> heldOut = syntheticSamples(200, TRUE_WEIGHTS, TRUE_K, 4);
    const std::vector<double> start(8, 0.0);
    for (FitSample &s : heldOut) s.result = sigmoid(TRUE_K, sampleScore(s, start));
    FitOptions options;
    options.patience = 3;
    int epochs = 0;
    const FitResult result = fitWeights(train, heldOut, start, TRUE_K, options, [&](const FitProgress &) { ++epochs; });
    EXPECT_EQ(result.bestEpoch, 0);
    EXPECT_EQ(result.weights, start);
    EXPECT_EQ(epochs, 1 + 3);
}

}  // namespace
