// The fit of a linear evaluation to game results: the mean squared error between each result and
// sigmoid(K x score), the score K is fitted for first, then every weight at once by Adam on that
// error's analytic gradient, stopped on a held-out set.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// One position as the fit sees it: its score in centipawns, White's view, is
// base + sum of value x weights[index] over its terms.
struct FitSample {
    struct Term {
        uint32_t index;
        float value;
    };
    double base = 0;
    std::vector<Term> terms;
    double result = 0.5;  // 1 White won, 0.5 drawn, 0 Black won
};

double sampleScore(const FitSample &sample, const std::vector<double> &weights);
double sigmoid(double k, double score);
// Mean over the samples of (result - sigmoid(K x score))^2.
double meanSquaredError(const std::vector<FitSample> &samples, const std::vector<double> &weights, double k);
// The error's gradient by each weight (gradient sized as weights).
void errorGradient(const std::vector<FitSample> &samples, const std::vector<double> &weights, double k,
                   std::vector<double> &gradient);
// The K in (0, 1] that minimises the error with these weights, by a golden-section line search on
// log K.
double fitScale(const std::vector<FitSample> &samples, const std::vector<double> &weights);

struct FitOptions {
    int maxEpochs = 200;
    int patience = 10;  // epochs without a better held-out error before the fit stops
    size_t batchSize = 4096;
    double learningRate = 1.0;            // Adam's step, in the weights' own unit
    uint64_t seed = 1;                    // of the batches' order
    std::vector<bool> fitted;             // per weight; empty: all
    std::vector<double> lowest, highest;  // per weight; empty: unbounded
    // Adds pull x the sum over the fitted weights of ((weight - start) / 100)^2 to the error: weights
    // the results barely decide stay near where they start instead of drifting along a flat valley.
    double pull = 0;
};

struct FitProgress {
    int epoch;
    double trainError;
    double heldOutError;
};

struct FitResult {
    std::vector<double> weights;  // those of the best held-out error
    int bestEpoch = 0;            // 0: the starting weights were best
    double trainError = 0, heldOutError = 0;
};

// Each epoch is one pass over the training samples in shuffled batches; report sees every epoch.
FitResult fitWeights(const std::vector<FitSample> &train, const std::vector<FitSample> &heldOut,
                     const std::vector<double> &start, double k, const FitOptions &options,
                     const std::function<void(const FitProgress &)> &report);
