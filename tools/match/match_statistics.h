// The statistics of a match: score, Elo and its interval, likelihood of superiority, the
// pentanomial counts of game pairs and the generalised sequential probability ratio test on them.
#pragma once

#include <array>
#include <string>

struct EloEstimate {
    double score = 0.5;     // mean score per game
    double elo = 0;         // logistic Elo of that score
    double error = 0;       // half the width of the 95% interval, in Elo
    double normalised = 0;  // normalised Elo
};

// From the first engine's wins, draws and losses (trinomial, one game at a time).
EloEstimate trinomialElo(int wins, int draws, int losses);
// From the pair counts: pairs scoring 0, 0.5, 1, 1.5 and 2 points for the first engine.
EloEstimate pentanomialElo(const std::array<int, 5> &pairs);
// Likelihood that the first engine is the stronger, from wins and losses.
double likelihoodOfSuperiority(int wins, int losses);
double scoreToElo(double score);

enum class SprtModel { NORMALISED, LOGISTIC };
enum class SprtVerdict { CONTINUE, H0, H1 };

struct SprtSpec {
    bool enabled = false;
    double elo0 = 0, elo1 = 5, alpha = 0.05, beta = 0.05;
    SprtModel model = SprtModel::NORMALISED;

    double lowerBound() const;  // log(beta / (1 - alpha))
    double upperBound() const;  // log((1 - beta) / alpha)
    SprtVerdict verdict(double llr) const;
};

// The generalised log-likelihood ratio of H1 (elo1) against H0 (elo0) for the pair counts: the
// maximum-likelihood pentanomial distributions whose expected score (logistic) or normalised Elo
// (normalised) is that of each hypothesis, compared on the observed counts.
double sprtLlr(const SprtSpec &spec, const std::array<int, 5> &pairs);

const char *verdictText(SprtVerdict verdict);
