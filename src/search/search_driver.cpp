#include "search/search_driver.h"

// Placeholder until the search exists: it answers with the first legal move, unscored.
std::atomic<int32_t> bestScore{NO_SCORE};

int searchRoot(int, ScoredMove *list, int, int, int, int, int, int &, int, Position &, int) {
    bestScore = NO_SCORE;
    for (int i = 0; list[i] != 0; ++i) {
        if (!isMarkedIllegal(list[i])) {
            ScoredMove chosen = list[i];
            list[i] = list[0];
            list[0] = chosen;
            break;
        }
    }
    return NO_SCORE;
}
