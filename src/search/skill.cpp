#include "search/skill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iterator>

#include "search/score.h"

namespace {

// Ratings and the levels that play at them, from games against Stockfish 15.1 at its own UCI_Elo.
// At 10 s + 0.1 s level 4 scored as 1160, 7 as 1430, 9 as 1510, 14 and 18 as 1850 to 1950, the full
// engine as about 1970; at 30 s + 0.3 s levels 8.5, 11.5 and 15.5 as 1600, 1810 and 1830, then 7.1
// and 10.0 as 1485 and 1560. The scale ends at the full engine's own rating, which no level
// passes.
struct EloPoint {
    int elo;
    double skill;
};
constexpr EloPoint ELO_TABLE[] = {
    {SKILL_ELO_MIN, 1.5}, {1200, 4.0}, {1450, 6.5}, {1500, 7.1}, {1700, 10.8}, {1900, 16.8}, {SKILL_ELO_MAX, 18.5},
};

// A uniform draw in [0, 1) from two of the generator's 15-bit values.
double uniform(Random &random) {
    const int high = random.next();
    const int low = random.next();
    return (high * (RANDOM_MAX + 1.0) + low) / ((RANDOM_MAX + 1.0) * (RANDOM_MAX + 1.0));
}

uint32_t mix(uint32_t value) {
    value ^= value >> 16;
    value *= 0x7feb352du;
    value ^= value >> 15;
    value *= 0x846ca68bu;
    value ^= value >> 16;
    return value;
}

}  // namespace

double skillOfElo(int elo) {
    const EloPoint *first = std::begin(ELO_TABLE);
    const EloPoint *last = std::end(ELO_TABLE) - 1;
    if (elo <= first->elo) return first->skill;
    if (elo >= last->elo) return last->skill;
    const EloPoint *upper = first + 1;
    while (upper->elo < elo) ++upper;
    const EloPoint *lower = upper - 1;
    return lower->skill + (upper->skill - lower->skill) * (elo - lower->elo) / (upper->elo - lower->elo);
}

double skillOf(bool limitStrength, int elo, int level) {
    if (limitStrength) return skillOfElo(elo);
    return std::clamp(level, 0, SKILL_LEVEL_MAX);
}

SkillPlan skillPlan(double skill, Random &random) {
    skill = std::clamp(skill, 0.0, static_cast<double>(SKILL_LEVEL_MAX));
    // One ply at the bottom, a dozen near the top: a weak player sees little further than the
    // next capture, a strong one most tactics of a game.
    const double depth = 1.0 + 0.55 * skill;
    const int whole = static_cast<int>(depth);
    SkillPlan plan;
    plan.depth = whole + (uniform(random) < depth - whole ? 1 : 0);
    // Near the top the choice hardly strays from the best move; at the bottom a pawn or two
    // hardly counts.
    const double below = SKILL_LEVEL_MAX - skill;
    plan.spreadCp = 5.0 + 0.6 * below * below;
    plan.lines = skill <= 10 ? SKILL_LINES : skill <= 15 ? 3 : 2;
    return plan;
}

void seedSkillRandom(Random &random, uint32_t seed, const Position &root) {
    const uint32_t base = seed != 0 ? seed : static_cast<uint32_t>(std::time(nullptr));
    const uint32_t key = static_cast<uint32_t>(root.hashKey[0]) ^ mix(static_cast<uint32_t>(root.hashKey[1]));
    random.seed(mix(base ^ mix(key)));
}

int chooseSkillScore(const std::vector<int> &scores, double spreadCp, Random &random) {
    if (scores.size() < 2 || std::abs(scores[0]) > MATE_RANGE) return 0;
    std::vector<double> weights;
    double total = 0;
    for (int score : scores) {
        // A line that loses by force is no choice at all; the scores are in quarters of centipawns.
        const double gapCp = score < -MATE_RANGE ? 1e9 : (scores[0] - score) / 4.0;
        weights.push_back(std::exp(-std::max(0.0, gapCp) / spreadCp));
        total += weights.back();
    }
    double draw = uniform(random) * total;
    for (size_t i = 0; i < weights.size(); ++i) {
        draw -= weights[i];
        if (draw < 0) return static_cast<int>(i);
    }
    return 0;
}

void SkillLines::bestLine(const SearchLine &line) {
    inner_.bestLine(line);
    if (line.moves == nullptr || line.moves[0] == NO_MOVE) return;
    // The first line of an iteration starts its set; a set with a single line is replaced by each
    // new best line.
    if (line.multiPv == 1) {
        if (last_.size() > 1) before_ = last_;
        last_.clear();
    }
    Line kept{line.score, {}};
    for (int i = 0; i < PV_LENGTH - 1 && line.moves[i] != NO_MOVE; ++i) kept.moves[i] = line.moves[i];
    last_.push_back(kept);
}

const std::vector<SkillLines::Line> &SkillLines::lines() const {
    return last_.size() < before_.size() ? before_ : last_;
}
