// A lowered playing strength: how deep a weaker player looks, how many of the best root moves it
// weighs, and which of them it plays. The level runs from 0 (a beginner) to 20 (the full engine);
// an Elo rating maps onto it in between.
#pragma once

#include <cstdint>
#include <vector>

#include "board/position.h"
#include "platform/random.h"
#include "search/principal_variation.h"
#include "search/search_reporter.h"

inline constexpr int SKILL_LEVEL_MAX = 20;
inline constexpr int SKILL_ELO_MIN = 1000;
// The full engine plays at about this rating on the scale the table is fitted to: a higher one
// could not be kept.
inline constexpr int SKILL_ELO_MAX = 2000;
inline constexpr int SKILL_ELO_DEFAULT = 1500;
// The most root moves a choice is made among: the lower levels weigh this many.
inline constexpr int SKILL_LINES = 4;

// The level in use: the rating's when the strength is limited by one, else the level asked for
// (SKILL_LEVEL_MAX: full strength). Fractional between whole levels.
double skillOf(bool limitStrength, int elo, int level);
// The level a rating plays at, along a table fitted to games against a rated opponent.
double skillOfElo(int elo);

// One search of a lowered strength.
struct SkillPlan {
    int depth;
    // The ranked lines to choose from: fewer near the top, where the spread leaves the later ones
    // no chance and they would only cost depth.
    int lines;
    // The spread of the choice, in centipawns: a move this much worse than the best is played
    // about e^-1 times as often.
    double spreadCp;
};
// The plan for a level below SKILL_LEVEL_MAX: a fractional depth is rounded up or down at random
// in the proportion of its fraction, so that levels between plies still differ on average.
SkillPlan skillPlan(double skill, Random &random);

// The drawer of a search's choice: from the seed alone when one is set, so that a position gets
// the same move again; from the clock when it is 0.
void seedSkillRandom(Random &random, uint32_t seed, const Position &root);

// The index of the score chosen, the best at 0: each is weighed by e^(-gap / spread), its gap to
// the best in centipawns. Forced mates are never traded for a plain score nor given up.
int chooseSkillScore(const std::vector<int> &scores, double spreadCp, Random &random);

// Passes every report on, and keeps the ranked lines of the last iteration that showed them all.
class SkillLines : public SearchReporter {
public:
    struct Line {
        int score;
        Move moves[PV_LENGTH];
    };
    explicit SkillLines(SearchReporter &inner) : inner_(inner) {}
    void iterationStarted(int depth) override { inner_.iterationStarted(depth); }
    void rootMoveStarted(Move move, int left, int total) override { inner_.rootMoveStarted(move, left, total); }
    void currentMove(Move move, int number, const SearchProgress &now) override {
        inner_.currentMove(move, number, now);
    }
    void progress(const SearchProgress &now) override { inner_.progress(now); }
    void bestLine(const SearchLine &line) override;
    void bookLine(const SearchLine &line) override { inner_.bookLine(line); }
    bool rootMoveBound(const SearchLine &line) override { return inner_.rootMoveBound(line); }
    void searchFinished(Move move, int score) override { inner_.searchFinished(move, score); }
    // The lines to choose from, best first: the last iteration's, or the one before when a stop cut
    // the last short of the lines the one before had.
    const std::vector<Line> &lines() const;

private:
    SearchReporter &inner_;
    std::vector<Line> last_, before_;
};
