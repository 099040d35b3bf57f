/*
 * Fits the weights of a linear score to game results. A sample's score goes through the sigmoid to
 * an expected result, and the squared distance from the real result is the error that both
 * searches lower. fitScale picks k for fixed weights; fitWeights then holds k constant and moves
 * the weights in batches, using the training samples for gradients and the held-out ones to choose
 * which weights to return.
 */
#include "logistic_fit.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

double sampleScore(const FitSample &sample, const std::vector<double> &weights) {
    double score = sample.base;
    // Each term's index must be below weights.size(); it is not checked here.
    for (const FitSample::Term &t : sample.terms) score += t.value * weights[t.index];
    return score;
}

// A score of 0 gives 0.5; with k = 0.004 a score of 100 gives about 0.60.
double sigmoid(double k, double score) { return 1.0 / (1.0 + std::exp(-k * score)); }

double meanSquaredError(const std::vector<FitSample> &samples, const std::vector<double> &weights, double k) {
    // Avoids dividing by zero.
    if (samples.empty()) return 0;
    double sum = 0;
    for (const FitSample &s : samples) {
        const double d = s.result - sigmoid(k, sampleScore(s, weights));
        sum += d * d;
    }
    return sum / double(samples.size());
}

namespace {

// Adds the gradient of the summed error over samples[first, last) by each weight, unscaled.
void addGradient(const std::vector<FitSample> &samples, const std::vector<size_t> &order, size_t first, size_t last,
                 const std::vector<double> &weights, double k, std::vector<double> &gradient) {
    for (size_t i = first; i < last; ++i) {
        const FitSample &s = samples[order[i]];
        const double p = sigmoid(k, sampleScore(s, weights));
        // d/dw (r - p)^2 = -2 (r - p) p (1 - p) k x value
        const double factor = -2.0 * (s.result - p) * p * (1.0 - p) * k;
        for (const FitSample::Term &t : s.terms) gradient[t.index] += factor * t.value;
    }
}

}  // namespace

void errorGradient(const std::vector<FitSample> &samples, const std::vector<double> &weights, double k,
                   std::vector<double> &gradient) {
    gradient.assign(weights.size(), 0.0);
    if (samples.empty()) return;
    // The identity order lets the full gradient share addGradient with the shuffled batches.
    std::vector<size_t> order(samples.size());
    std::iota(order.begin(), order.end(), 0);
    addGradient(samples, order, 0, samples.size(), weights, k, gradient);
    for (double &g : gradient) g /= double(samples.size());
}

double fitScale(const std::vector<FitSample> &samples, const std::vector<double> &weights) {
    // The error as a function of log K is unimodal for the data the fit sees; a coarse scan finds
    // its valley and the golden section narrows it.
    auto error = [&](double logK) { return meanSquaredError(samples, weights, std::exp(logK)); };
    // Sixty equal steps in log K from 1e-6 to 1 multiply K by about 1.26 each.
    const double lowest = std::log(1e-6), highest = 0.0;
    const int steps = 60;
    int best = 0;
    double bestError = error(lowest);
    for (int i = 1; i <= steps; ++i) {
        const double e = error(lowest + (highest - lowest) * i / steps);
        if (e < bestError) bestError = e, best = i;
    }
    // The minimum lies between the neighbours of the best step, clamped at the ends of the range.
    double a = lowest + (highest - lowest) * std::max(best - 1, 0) / steps;
    double b = lowest + (highest - lowest) * std::min(best + 1, steps) / steps;
    // With this ratio one inner point of the old bracket is an inner point of the new one, so each
    // round needs just one new error.
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double ec = error(c), ed = error(d);
    for (int i = 0; i < 80; ++i) {
        if (ec < ed) {
            b = d, d = c, ed = ec;
            c = b - ratio * (b - a), ec = error(c);
        } else {
            a = c, c = d, ec = ed;
            d = a + ratio * (b - a), ed = error(d);
        }
    }
    return std::exp((a + b) / 2);
}

FitResult fitWeights(const std::vector<FitSample> &train, const std::vector<FitSample> &heldOut,
                     const std::vector<double> &start, double k, const FitOptions &options,
                     const std::function<void(const FitProgress &)> &report) {
    const size_t n = start.size();
    std::vector<double> w = start, m(n, 0.0), v(n, 0.0), gradient;
    const double beta1 = 0.9, beta2 = 0.999, epsilon = 1e-12;
    long step = 0;

    FitResult result;
    result.weights = start;
    result.trainError = meanSquaredError(train, start, k);
    // An empty heldOut gives 0, which no epoch can beat, so the starting weights are returned.
    result.heldOutError = meanSquaredError(heldOut, start, k);
    report({0, result.trainError, result.heldOutError});

    std::vector<size_t> order(train.size());
    std::iota(order.begin(), order.end(), 0);
    std::mt19937_64 random(options.seed);
    int sinceBest = 0;
    for (int epoch = 1; epoch <= options.maxEpochs && sinceBest < options.patience; ++epoch) {
        std::shuffle(order.begin(), order.end(), random);
        // batchSize must be above 0 or the loop would not advance. 10000 samples in batches of
        // 4096 leave a last one of 1808, hence the division by last - first below.
        for (size_t first = 0; first < order.size(); first += options.batchSize) {
            const size_t last = std::min(order.size(), first + options.batchSize);
            gradient.assign(n, 0.0);
            addGradient(train, order, first, last, w, k, gradient);
            ++step;
            // m and v start at zero and are too small at first. At step 1 the divisors are 0.1 and
            // 0.001, which restores g and its square.
            const double correction1 = 1 - std::pow(beta1, double(step));
            const double correction2 = 1 - std::pow(beta2, double(step));
            for (size_t i = 0; i < n; ++i) {
                // Weights held fixed still count in every score but keep their starting value.
                if (!options.fitted.empty() && !options.fitted[i]) continue;
                // The second part is the derivative of pull x ((w - start) / 100)^2.
                const double g = gradient[i] / double(last - first) + options.pull * 2 * (w[i] - start[i]) / 1e4;
                m[i] = beta1 * m[i] + (1 - beta1) * g;
                v[i] = beta2 * v[i] + (1 - beta2) * g * g;
                // A weight no sample has touched yet has no step to take.
                if (v[i] == 0) continue;
                w[i] -= options.learningRate * (m[i] / correction1) / (std::sqrt(v[i] / correction2) + epsilon);
                // Bounds apply after each step, so the next batch already sees the clamped weight.
                if (!options.lowest.empty()) w[i] = std::max(w[i], options.lowest[i]);
                if (!options.highest.empty()) w[i] = std::min(w[i], options.highest[i]);
            }
        }
        // Both errors leave out the pull, so they compare directly with those of epoch 0.
        const FitProgress progress{epoch, meanSquaredError(train, w, k), meanSquaredError(heldOut, w, k)};
        report(progress);
        // Only a strictly lower error counts; a tie uses up patience.
        if (progress.heldOutError < result.heldOutError) {
            result.weights = w;
            result.bestEpoch = epoch;
            result.trainError = progress.trainError;
            result.heldOutError = progress.heldOutError;
            sinceBest = 0;
        } else {
            ++sinceBest;
        }
    }
    return result;
}
