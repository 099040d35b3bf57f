/*
 * Books finished games into the totals and joins the two games of a pair, whichever ends first,
 * into one pentanomial count. Faults and replies count even for an aborted game, which leaves the
 * score untouched.
 */
#include "match_tally.h"

#include <cmath>

double firstEngineScore(const GameRecord &record) {
    if (record.result == GameResult::DRAW) return 0.5;
    const bool whiteWon = record.result == GameResult::WHITE_WINS;
    return (record.task.whiteEngine == 0) == whiteWon ? 1.0 : 0.0;
}

void MatchTally::add(const GameRecord &record) {
    for (int e = 0; e < 2; ++e) {
        faults[e].add(record.faults[e]);
        replies[e].add(record.replies[e]);
    }
    if (record.aborted || record.result == GameResult::NONE) return;
    ++games;
    const double score = firstEngineScore(record);
    if (score == 1.0)
        ++wins;
    else if (score == 0.5)
        ++draws;
    else
        ++losses;
    if (record.task.pair < 0) return;
    auto found = openPairs.find(record.task.pair);
    if (found == openPairs.end()) {
        openPairs[record.task.pair] = score;
        return;
    }
    // A win and a draw make (1 + 0.5) * 2 = 3, the cell for 1.5 points.
    const int points = static_cast<int>(std::lround((found->second + score) * 2));
    ++pairs[points];
    openPairs.erase(found);
}
