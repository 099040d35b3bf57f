#include "match_statistics.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double Z95 = 1.959963984540054;
// Normalised Elo per unit of (score - 1/2) / sigma: 800 / ln 10.
const double NELO_SCALE = 800.0 / std::log(10.0);

double eloOf(double score) {
    if (score <= 0) return -INFINITY;
    if (score >= 1) return INFINITY;
    return -400.0 * std::log10(1.0 / score - 1.0);
}

double scoreOfElo(double elo) { return 1.0 / (1.0 + std::pow(10.0, -elo / 400.0)); }

template <size_t N>
void meanAndVariance(const std::array<double, N> &values, const std::array<double, N> &p, double &mu, double &var) {
    mu = 0;
    for (size_t i = 0; i < N; ++i) mu += values[i] * p[i];
    var = 0;
    for (size_t i = 0; i < N; ++i) var += p[i] * (values[i] - mu) * (values[i] - mu);
}

EloEstimate estimate(double mu, double var, double samples, double normaliser) {
    EloEstimate e;
    e.score = mu;
    e.elo = eloOf(mu);
    if (samples <= 0) return e;
    const double stderror = std::sqrt(var / samples);
    const double low = eloOf(mu - Z95 * stderror), high = eloOf(mu + Z95 * stderror);
    e.error = std::isfinite(low) && std::isfinite(high) ? (high - low) / 2 : INFINITY;
    e.normalised = var > 0 ? (mu - 0.5) / std::sqrt(normaliser * var) * NELO_SCALE : 0;
    return e;
}

// The root of a function that rises from negative to positive on (low, high), by bisection.
template <typename F>
double rising(F f, double low, double high) {
    for (int i = 0; i < 200 && high - low > 1e-12 * (1 + std::fabs(low)); ++i) {
        const double middle = (low + high) / 2;
        if (f(middle) < 0)
            low = middle;
        else
            high = middle;
    }
    return (low + high) / 2;
}

const std::array<double, 5> PAIR_SCORES = {0.0, 0.25, 0.5, 0.75, 1.0};

// The distribution nearest (in likelihood) to the observed one p-hat among those with mean s: its
// entries are phat_i / (1 + theta (a_i - s)) with theta the root of sum phat_i (a_i - s) /
// (1 + theta (a_i - s)) = 0, which falls from +inf to -inf between the poles.
std::array<double, 5> nearestWithMean(const std::array<double, 5> &phat, double s) {
    auto g = [&](double theta) {
        double sum = 0;
        for (size_t i = 0; i < 5; ++i) sum += phat[i] * (PAIR_SCORES[i] - s) / (1 + theta * (PAIR_SCORES[i] - s));
        return -sum;  // rising
    };
    const double low = -1.0 / (PAIR_SCORES[4] - s), high = -1.0 / (PAIR_SCORES[0] - s);
    const double theta = rising(g, low + 1e-12 * std::fabs(low), high - 1e-12 * std::fabs(high));
    std::array<double, 5> p;
    for (size_t i = 0; i < 5; ++i) p[i] = phat[i] / (1 + theta * (PAIR_SCORES[i] - s));
    return p;
}

// The nearest distribution whose (mu - 1/2) / sigma is t: a fixed point of the same form, where the
// constraint's function phi_i = a_i - 1/2 - t sigma (1 + ((a_i - mu) / sigma)^2) / 2 is taken at the
// previous estimate.
std::optional<std::array<double, 5>> nearestWithT(const std::array<double, 5> &phat, double t) {
    std::array<double, 5> p;
    p.fill(0.2);
    auto phiOf = [&](const std::array<double, 5> &q, std::array<double, 5> &phi) {
        double mu, var;
        meanAndVariance(PAIR_SCORES, q, mu, var);
        const double sigma = std::sqrt(var);
        double lo = INFINITY, hi = -INFINITY;
        for (size_t i = 0; i < 5; ++i) {
            const double z = (PAIR_SCORES[i] - mu) / sigma;
            phi[i] = PAIR_SCORES[i] - 0.5 - 0.5 * t * sigma * (1 + z * z);
            lo = std::min(lo, phi[i]);
            hi = std::max(hi, phi[i]);
        }
        return lo * hi < 0;
    };
    std::array<double, 5> phi;
    if (!phiOf(p, phi)) {
        p = phat;
        if (!phiOf(p, phi)) return std::nullopt;
    }
    for (int iteration = 0; iteration < 50; ++iteration) {
        if (!phiOf(p, phi)) return std::nullopt;
        double lo = INFINITY, hi = -INFINITY;
        for (double v : phi) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        auto g = [&](double theta) {
            double sum = 0;
            for (size_t i = 0; i < 5; ++i) sum += phat[i] * phi[i] / (1 + theta * phi[i]);
            return -sum;
        };
        const double low = -1.0 / hi, high = -1.0 / lo;
        const double theta = rising(g, low + 1e-12 * std::fabs(low), high - 1e-12 * std::fabs(high));
        double change = 0;
        for (size_t i = 0; i < 5; ++i) {
            const double next = phat[i] / (1 + theta * phi[i]);
            change = std::max(change, std::fabs(next - p[i]));
            p[i] = next;
        }
        if (change < 1e-9) break;
    }
    return p;
}

}  // namespace

double scoreToElo(double score) { return eloOf(score); }

EloEstimate trinomialElo(int wins, int draws, int losses) {
    const double n = wins + draws + losses;
    if (n == 0) return {};
    const std::array<double, 3> values = {1.0, 0.5, 0.0};
    const std::array<double, 3> p = {wins / n, draws / n, losses / n};
    double mu, var;
    meanAndVariance(values, p, mu, var);
    return estimate(mu, var, n, 1.0);
}

EloEstimate pentanomialElo(const std::array<int, 5> &pairs) {
    double n = 0;
    for (int c : pairs) n += c;
    if (n == 0) return {};
    std::array<double, 5> p;
    for (size_t i = 0; i < 5; ++i) p[i] = pairs[i] / n;
    double mu, var;
    meanAndVariance(PAIR_SCORES, p, mu, var);
    // A pair is two games: sigma per game is sqrt(2 var) of the pair's mean score.
    return estimate(mu, var, n, 2.0);
}

double likelihoodOfSuperiority(int wins, int losses) {
    if (wins + losses == 0) return 0.5;
    return 0.5 + 0.5 * std::erf((wins - losses) / std::sqrt(2.0 * (wins + losses)));
}

double SprtSpec::lowerBound() const { return std::log(beta / (1 - alpha)); }
double SprtSpec::upperBound() const { return std::log((1 - beta) / alpha); }

SprtVerdict SprtSpec::verdict(double llr) const {
    if (llr >= upperBound()) return SprtVerdict::H1;
    if (llr <= lowerBound()) return SprtVerdict::H0;
    return SprtVerdict::CONTINUE;
}

double sprtLlr(const SprtSpec &spec, const std::array<int, 5> &pairs) {
    // An empty cell would make the nearest distributions degenerate: it counts as a thousandth of a pair.
    std::array<double, 5> counts;
    double n = 0;
    for (size_t i = 0; i < 5; ++i) {
        counts[i] = pairs[i] == 0 ? 1e-3 : pairs[i];
        n += counts[i];
    }
    std::array<double, 5> phat;
    for (size_t i = 0; i < 5; ++i) phat[i] = counts[i] / n;
    std::array<double, 5> p0, p1;
    if (spec.model == SprtModel::LOGISTIC) {
        p0 = nearestWithMean(phat, scoreOfElo(spec.elo0));
        p1 = nearestWithMean(phat, scoreOfElo(spec.elo1));
    } else {
        // Normalised Elo is per game; a pair's t is sqrt(2) times a game's.
        auto q0 = nearestWithT(phat, std::sqrt(2.0) * spec.elo0 / NELO_SCALE);
        auto q1 = nearestWithT(phat, std::sqrt(2.0) * spec.elo1 / NELO_SCALE);
        if (!q0 || !q1) return 0;
        p0 = *q0;
        p1 = *q1;
    }
    double llr = 0;
    for (size_t i = 0; i < 5; ++i) llr += counts[i] * (std::log(p1[i]) - std::log(p0[i]));
    return llr;
}

const char *verdictText(SprtVerdict verdict) {
    switch (verdict) {
        case SprtVerdict::H0:
            return "H0 accepted";
        case SprtVerdict::H1:
            return "H1 accepted";
        default:
            return "no verdict";
    }
}
