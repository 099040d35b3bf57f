// Fits the evaluation's weights to game results, and makes its data from played games.
//
//   torvane-tune extract [--per-game N] [--skip-plies N] [--seed S] GAMES.pgn...
//       quiet positions, each with its game's result, to standard output ("FEN | result | castled")
//   torvane-tune fit POSITIONS [--weights FILE] [--out FILE] [--held-out F] [--epochs N]
//       [--patience N] [--rate R] [--batch N] [--rounds N] [--seed S] [--threads N (default 4 at most)]
//       K first, then every weight by gradient descent, the progress on standard output and the
//       weights of the best held-out error written to FILE (Torvane-fitted.weights by default); up to
//       N (3) rounds, each with coefficients taken afresh at the weights the round before found;
//       --mirror 1 fits every position and its colour mirror; --only fits the entries named, the rest
//       kept as they start; --pull P adds P x sum ((weight - start) / 100)^2 to the error
//   torvane-tune coefficients FEN
//       what each weight adds to the position's score per unit, in centipawns, White's view

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "eval/weights_file.h"
#include "logistic_fit.h"
#include "position_coefficients.h"
#include "quiet_positions.h"
#include "tool_main.h"
#include "tuning_data.h"
#include "weight_vector.h"

namespace {

int usage() {
    std::fputs(
        "usage: torvane-tune extract [--per-game N] [--skip-plies N] [--seed S] GAMES.pgn...\n"
        "       torvane-tune fit POSITIONS [--weights FILE] [--out FILE] [--held-out F] [--epochs N]\n"
        "                    [--patience N] [--rate R] [--batch N] [--rounds N] [--seed S] [--threads N]\n"
        "                    [--mirror 0|1] [--only ENTRY,ENTRY...] [--pull P]\n"
        "       torvane-tune coefficients FEN\n",
        stderr);
    return 2;
}

// "--name value" pairs and the plain arguments between them.
struct Arguments {
    std::vector<std::string> plain;
    std::vector<std::pair<std::string, std::string>> named;

    bool parse(int argc, char **argv, int first) {
        for (int i = first; i < argc; ++i) {
            if (std::strncmp(argv[i], "--", 2) != 0) {
                plain.push_back(argv[i]);
            } else if (i + 1 < argc) {
                named.emplace_back(argv[i] + 2, argv[i + 1]);
                ++i;
            } else {
                return false;
            }
        }
        return true;
    }
};

bool toNumber(const std::string &text, double &value) {
    char *end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == 0 && std::isfinite(value);
}

int extractCommand(const Arguments &args) {
    ExtractOptions options;
    for (const auto &[name, text] : args.named) {
        double v;
        if (!toNumber(text, v) || v < 0) return usage();
        if (name == "per-game")
            options.perGame = int(v);
        else if (name == "skip-plies")
            options.skipPlies = int(v);
        else if (name == "seed")
            options.seed = uint64_t(v);
        else
            return usage();
    }
    if (args.plain.empty()) return usage();
    ExtractCounts total;
    for (const std::string &path : args.plain) {
        std::FILE *in = std::fopen(path.c_str(), "r");
        if (in == nullptr) {
            std::fprintf(stderr, "torvane-tune: cannot read %s\n", path.c_str());
            return 1;
        }
        std::vector<TuningPosition> positions;
        const ExtractCounts counts = extractQuietPositions(in, options, positions);
        std::fclose(in);
        for (const TuningPosition &p : positions) std::printf("%s\n", formatTuningLine(p).c_str());
        total.games += counts.games;
        total.skippedGames += counts.skippedGames;
        total.positions += counts.positions;
    }
    std::fprintf(stderr, "torvane-tune: %ld games (%ld skipped), %ld positions\n", total.games, total.skippedGames,
                 total.positions);
    return 0;
}

// The samples of the positions at the weights, on several threads.
bool samplesOf(const std::vector<TuningPosition> &positions, const EvaluationWeights &weights, int threads,
               std::vector<FitSample> &samples) {
    samples.assign(positions.size(), FitSample{});
    std::vector<int> refused(positions.size(), 0);
    std::vector<std::thread> workers;
    { PositionRecord shared; }  // the first record builds the tables every game shares
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            PositionRecord record;
            WeightedEvaluator evaluator;
            for (size_t i = t; i < positions.size(); i += threads) {
                if (!record.load(positions[i].fen, positions[i].castled)) {
                    refused[i] = 1;
                    continue;
                }
                Game &g = record.game();
                samples[i] =
                    positionCoefficients(evaluator, g.workPosition, g.sideToMove, weights, positions[i].result);
            }
        });
    for (std::thread &w : workers) w.join();
    for (size_t i = 0; i < positions.size(); ++i)
        if (refused[i]) {
            std::fprintf(stderr, "torvane-tune: refused position %s\n", positions[i].fen.c_str());
            return false;
        }
    return true;
}

// The engine's own error with the weights (its rounded score, not the linear model's).
double engineError(const std::vector<TuningPosition> &positions, const EvaluationWeights &weights, double k) {
    PositionRecord record;
    WeightedEvaluator evaluator;
    double sum = 0;
    for (const TuningPosition &p : positions) {
        record.load(p.fen, p.castled);
        Game &g = record.game();
        const int score = evaluator.score(g.workPosition, g.sideToMove, weights);
        const double centipawns = (g.sideToMove == WHITE ? score : -score) / 4.0;
        const double d = p.result - sigmoid(k, centipawns);
        sum += d * d;
    }
    return positions.empty() ? 0 : sum / double(positions.size());
}

int fitCommand(const Arguments &args) {
    if (args.plain.size() != 1) return usage();
    std::string weightsPath, outPath = "Torvane-fitted.weights";
    double heldOutShare = 0.1;
    int rounds = 3;
    bool mirror = false;
    std::string only;  // ",entry,entry,": the entries fitted; empty: all
    int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    FitOptions options;
    for (const auto &[name, text] : args.named) {
        double v = 0;
        const bool number = toNumber(text, v);
        if (name == "weights")
            weightsPath = text;
        else if (name == "out")
            outPath = text;
        else if (name == "held-out" && number && v > 0 && v < 1)
            heldOutShare = v;
        else if (name == "epochs" && number && v >= 0)
            options.maxEpochs = int(v);
        else if (name == "patience" && number && v >= 1)
            options.patience = int(v);
        else if (name == "rate" && number && v > 0)
            options.learningRate = v;
        else if (name == "batch" && number && v >= 1)
            options.batchSize = size_t(v);
        else if (name == "seed" && number && v >= 0)
            options.seed = uint64_t(v);
        else if (name == "rounds" && number && v >= 1)
            rounds = int(v);
        else if (name == "threads" && number && v >= 1)
            threads = int(v);
        else if (name == "mirror" && number && (v == 0 || v == 1))
            mirror = v == 1;
        else if (name == "pull" && number && v >= 0)
            options.pull = v;
        else if (name == "only")
            only = "," + text + ",";
        else
            return usage();
    }

    EvaluationWeights start = BUILTIN_WEIGHTS;
    std::string error;
    if (!weightsPath.empty() && !readWeightsFile(weightsPath, start, error)) {
        std::fprintf(stderr, "torvane-tune: %s\n", error.c_str());
        return 1;
    }
    std::vector<TuningPosition> positions;
    if (!readTuningFile(args.plain[0], positions, error)) {
        std::fprintf(stderr, "torvane-tune: %s\n", error.c_str());
        return 1;
    }
    // The held-out share drawn by the seed, the same every run.
    std::mt19937_64 random(options.seed);
    std::shuffle(positions.begin(), positions.end(), random);
    const size_t heldOutCount = std::max<size_t>(1, size_t(double(positions.size()) * heldOutShare));
    if (positions.size() < 2 * heldOutCount) {
        std::fputs("torvane-tune: too few positions\n", stderr);
        return 1;
    }
    std::vector<TuningPosition> heldOutPositions(positions.begin(), positions.begin() + long(heldOutCount));
    std::vector<TuningPosition> trainPositions(positions.begin() + long(heldOutCount), positions.end());
    // Each mirror on the side of the split its position is on, so that none is held out of itself.
    if (mirror)
        for (std::vector<TuningPosition> *half : {&heldOutPositions, &trainPositions}) {
            const size_t count = half->size();
            half->reserve(2 * count);
            for (size_t i = 0; i < count; ++i) half->push_back(mirroredPosition((*half)[i]));
        }

    for (const WeightSlot &s : weightSlots()) {
        // Built with appends: GCC 12 warns falsely of an overlap on "," + std::string(...).
        std::string needle = ",";
        needle.append(s.entry->name).append(",");
        options.fitted.push_back(s.fitted && (only.empty() || only.find(needle) != std::string::npos));
        options.lowest.push_back(s.entry->lowest);
        options.highest.push_back(s.entry->highest);
    }
    // Each round takes the coefficients afresh at the weights the round before found, so that the
    // weights the evaluation is not linear in are fitted on their gradient where they now stand; the
    // rounds stop when the engine's own held-out error no longer falls.
    EvaluationWeights fitted = start;
    double k = 0, bestEngineError = 0;
    bool written = false;
    for (int round = 1; round <= rounds; ++round) {
        const auto began = std::chrono::steady_clock::now();
        std::vector<FitSample> train, heldOut;
        if (!samplesOf(trainPositions, fitted, threads, train) ||
            !samplesOf(heldOutPositions, fitted, threads, heldOut))
            return 1;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        size_t terms = 0;
        for (const FitSample &s : train) terms += s.terms.size();
        std::printf("round %d: positions %zu training, %zu held out; %.1f coefficients a position; %.1f s\n", round,
                    train.size(), heldOut.size(), double(terms) / double(train.size()), seconds);
        const std::vector<double> startVector = weightVector(fitted);
        if (round == 1) {
            k = fitScale(train, startVector);
            bestEngineError = engineError(heldOutPositions, start, k);
            std::printf("K: %.6f per centipawn; the engine's held-out error with the starting weights %.6f\n", k,
                        bestEngineError);
        }
        const FitResult result = fitWeights(train, heldOut, startVector, k, options, [](const FitProgress &p) {
            std::printf("epoch %4d  training %.6f  held out %.6f\n", p.epoch, p.trainError, p.heldOutError);
            std::fflush(stdout);
        });
        const EvaluationWeights found = weightsOf(result.weights);
        const double error = engineError(heldOutPositions, found, k);
        std::printf("round %d: best epoch %d, training %.6f, held out %.6f; the engine's held-out error %.6f\n", round,
                    result.bestEpoch, result.trainError, result.heldOutError, error);
        if (error >= bestEngineError) break;
        bestEngineError = error;
        fitted = found;
        // Written after every better round, so that a long fit cut short leaves what it had found.
        if (!writeWeightsFile(outPath, fitted)) {
            std::fprintf(stderr, "torvane-tune: cannot write %s\n", outPath.c_str());
            return 1;
        }
        std::printf("written: %s\n", outPath.c_str());
        std::fflush(stdout);
        written = true;
    }
    // With no better round the starting weights are what the fit found.
    if (!written && !writeWeightsFile(outPath, fitted)) {
        std::fprintf(stderr, "torvane-tune: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}

int coefficientsCommand(const Arguments &args) {
    if (args.plain.size() != 1 || !args.named.empty()) return usage();
    PositionRecord record;
    if (!record.load(args.plain[0])) {
        std::fprintf(stderr, "torvane-tune: refused position %s\n", args.plain[0].c_str());
        return 1;
    }
    WeightedEvaluator evaluator;
    Game &g = record.game();
    const FitSample sample = positionCoefficients(evaluator, g.workPosition, g.sideToMove, BUILTIN_WEIGHTS, 0.5);
    const std::vector<double> weights = weightVector(BUILTIN_WEIGHTS);
    std::printf("score %.4f = base %.4f + the terms below\n", sampleScore(sample, weights), sample.base);
    for (const FitSample::Term &t : sample.terms)
        std::printf("%-32s %10.4f x %6.0f\n", weightSlots()[t.index].name().c_str(), t.value, weights[t.index]);
    return 0;
}

}  // namespace

int toolMain(int argc, char **argv) {
    if (argc < 2) return usage();
    Arguments args;
    if (!args.parse(argc, argv, 2)) return usage();
    if (std::strcmp(argv[1], "extract") == 0) return extractCommand(args);
    if (std::strcmp(argv[1], "fit") == 0) return fitCommand(args);
    if (std::strcmp(argv[1], "coefficients") == 0) return coefficientsCommand(args);
    return usage();
}
