// The lowered strength's plan and choice: deeper and narrower as the level rises, forced mates
// kept, and ratings that map onto the levels in order.
#include <gtest/gtest.h>

#include <vector>

#include "platform/random.h"
#include "search/score.h"
#include "search/skill.h"

namespace {

// The share of 4000 choices that are not the best line.
double strayShare(const std::vector<int> &scores, double spreadCp) {
    Random random;
    random.seed(12345);
    int strayed = 0;
    for (int i = 0; i < 4000; ++i) strayed += chooseSkillScore(scores, spreadCp, random) != 0 ? 1 : 0;
    return strayed / 4000.0;
}

}  // namespace

TEST(Skill, LowerLevelsLookLessDeepAndStrayFurther) {
    // Scores in quarters of centipawns: the best, 0.3 pawns worse, a pawn worse, a rook worse.
    const std::vector<int> scores = {400, 280, 0, -1600};
    double lastShare = -1;
    int lastDepth = 99;
    for (int level = SKILL_LEVEL_MAX; level >= 0; level -= 5) {
        Random random;
        random.seed(7);
        const SkillPlan plan = skillPlan(level, random);
        EXPECT_LE(plan.depth, lastDepth) << level;
        EXPECT_GE(plan.depth, 1);
        EXPECT_GE(plan.lines, 2);
        EXPECT_LE(plan.lines, SKILL_LINES);
        const double share = strayShare(scores, plan.spreadCp);
        EXPECT_GT(share, lastShare) << level;
        lastShare = share;
        lastDepth = plan.depth;
    }
    Random random19;
    EXPECT_LT(strayShare(scores, skillPlan(19, random19).spreadCp), 0.01) << "near the top, the best move";
    EXPECT_GT(lastShare, 0.4) << "at the bottom, often another";
}

TEST(Skill, AFractionalDepthIsRoundedInItsProportion) {
    Random random;
    random.seed(3);
    // Level 1 asks for 1.55 plies: two plies a little over half the time.
    int deeper = 0;
    for (int i = 0; i < 2000; ++i) deeper += skillPlan(1, random).depth == 2 ? 1 : 0;
    EXPECT_NEAR(deeper / 2000.0, 0.55, 0.05);
}

TEST(Skill, ForcedMatesAreNeitherTradedNorChosenIntoAtAnyLevel) {
    const struct {
        std::vector<int> scores;
        int allowed;  // the choice must be below this index, or at 0 for a forced mate first
    } cases[] = {
        {{MATE_IN_ONE_PLY - 4, 400, 300, 200}, 1},          // a mate for the side to move is played
        {{-MATE_IN_ONE_PLY + 6, -MATE_IN_ONE_PLY + 2}, 1},  // mated either way: the longest defence
        {{0, -40, -MATE_IN_ONE_PLY + 3}, 2},                // a move into a mate is no choice
    };
    for (const auto &c : cases) {
        Random random;
        random.seed(11);
        for (int i = 0; i < 500; ++i) EXPECT_LT(chooseSkillScore(c.scores, 300.0, random), c.allowed);
    }
}

TEST(Skill, RatingsMapOntoLevelsInOrder) {
    double last = -1;
    for (int elo = SKILL_ELO_MIN; elo <= SKILL_ELO_MAX; elo += 50) {
        const double skill = skillOfElo(elo);
        EXPECT_GE(skill, last) << elo;
        EXPECT_GE(skill, 0.0);
        EXPECT_LT(skill, SKILL_LEVEL_MAX) << "a rating always lowers the strength";
        last = skill;
    }
    EXPECT_EQ(skillOf(false, SKILL_ELO_MIN, 7), 7.0) << "the level, while the strength is not limited";
    EXPECT_EQ(skillOf(true, SKILL_ELO_MIN, 7), skillOfElo(SKILL_ELO_MIN));
}
