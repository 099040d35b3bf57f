// The match runner's statistics against values computed apart from its code: the LLRs of fastchess's
// published SPRT examples, and Elo, intervals and LOS worked out by hand from their definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "../../tools/match/match_statistics.h"

namespace {

struct LlrCase {
    std::array<int, 5> pairs;  // pairs scoring 0, 0.5, 1, 1.5, 2 points
    double elo0, elo1;
    SprtModel model;
    double llr;  // as published, to two decimals
};

// fastchess's SPRT tests (pentanomial counts LL, LD, WL + DD, WD, WW; alpha = beta = 0.05).
const LlrCase Published[] = {
    {{365, 16618, 36029 + 200, 16974, 390}, 0, 2, SprtModel::NORMALISED, 2.25},
    {{127, 4883, 10311 + 401, 5150, 104}, -1.75, 0.25, SprtModel::NORMALISED, 3.01},
    {{0, 0, 0, 0, 5550}, 0, 5, SprtModel::NORMALISED, 111.82},
    {{223, 9863, 20279 + 1000, 10037, 246}, 0.5, 2.5, SprtModel::LOGISTIC, -3.07},
    {{871, 26175, 55003 + 980, 26678, 821}, 0, 2, SprtModel::LOGISTIC, -4.98},
};

TEST(MatchStatistics, LlrMatchesThePublishedExamples) {
    for (const LlrCase &c : Published) {
        SprtSpec spec;
        spec.enabled = true;
        spec.elo0 = c.elo0;
        spec.elo1 = c.elo1;
        spec.model = c.model;
        EXPECT_NEAR(sprtLlr(spec, c.pairs), c.llr, 0.01 * std::max(1.0, std::abs(c.llr))) << c.elo0 << " " << c.elo1;
    }
}

TEST(MatchStatistics, BoundsAndVerdicts) {
    SprtSpec spec;
    spec.alpha = spec.beta = 0.05;
    // log(0.05 / 0.95) and its negative.
    EXPECT_NEAR(spec.lowerBound(), -2.944439, 1e-6);
    EXPECT_NEAR(spec.upperBound(), 2.944439, 1e-6);
    EXPECT_EQ(spec.verdict(2.95), SprtVerdict::H1);
    EXPECT_EQ(spec.verdict(-2.95), SprtVerdict::H0);
    EXPECT_EQ(spec.verdict(0.0), SprtVerdict::CONTINUE);
    // Equal engines: an LLR that leans to H0 for [0, 10].
    spec.elo0 = 0;
    spec.elo1 = 10;
    EXPECT_LT(sprtLlr(spec, {100, 400, 1000, 400, 100}), 0.0);
}

TEST(MatchStatistics, EloIntervalAndLos) {
    // 60 wins, 30 draws, 10 losses: score 0.75; per-game variance 0.0875, so a standard error of
    // 0.029580 and the interval 0.75 -/+ 0.057976, which is +190.85 Elo with a half width of 62.05.
    EloEstimate e = trinomialElo(60, 30, 10);
    EXPECT_NEAR(e.score, 0.75, 1e-12);
    EXPECT_NEAR(e.elo, 190.8485, 1e-3);
    EXPECT_NEAR(e.error, 62.0450, 1e-3);
    EXPECT_NEAR(e.normalised, 258.963, 1e-2);
    EXPECT_NEAR(likelihoodOfSuperiority(60, 10), 0.99999999886, 1e-9);
    EXPECT_NEAR(likelihoodOfSuperiority(10, 10), 0.5, 1e-12);
    // 10 wins against 5 losses: 0.5 (1 + erf(5 / sqrt(30))).
    EXPECT_NEAR(likelihoodOfSuperiority(10, 5), 0.90165, 1e-4);
    // Pairs 3, 10, 40, 25, 12: a mean pair score of 0.591667 and a variance of 0.043576.
    EloEstimate p = pentanomialElo({3, 10, 40, 25, 12});
    EXPECT_NEAR(p.elo, 64.4249, 1e-3);
    EXPECT_NEAR(p.error, 35.7818, 1e-3);
    EXPECT_NEAR(p.normalised, 93.8587, 1e-2);
}

}  // namespace
