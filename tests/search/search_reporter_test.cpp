// What the search tells its reporter: iterations in order, the best lines of each, root moves, and
// the final move that the root list holds first.
#include <vector>

#include "search_fixture.h"

using namespace searchtest;

namespace {

// Checks that what a search reports while it runs agrees with the result it returns. The recorder
// is handed to one search of depth 6; its callbacks append depths in arrival order, count calls
// and keep the final move and score. The test reads these fields once the search has returned.
struct Recorder : SearchReporter {
    std::vector<int> iterations;
    std::vector<int> lineDepths;
    int rootMoves = 0;
    int finishedScore = 0;
    Move finishedMove = NO_MOVE;
    int finishes = 0;
    void iterationStarted(int depth) override { iterations.push_back(depth); }
    void rootMoveStarted(Move, int left, int total) override {
        ++rootMoves;
        EXPECT_LT(left, total);
    }
    void bestLine(const SearchLine &line) override {
        lineDepths.push_back(line.depth);
        EXPECT_NE(line.moves[0], NO_MOVE) << "a best line starts with its move";
    }
    void searchFinished(Move move, int score) override {
        ++finishes;
        finishedMove = move;
        finishedScore = score;
    }
};

class SearchReporterTest : public SearchTest {};

TEST_F(SearchReporterTest, IterationsLinesAndTheFinalMove) {
    setUp("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    copyRepetitionTable(context->repetitions.table(), g.repetitions->table());
    SearchLimits limits;
    limits.depth = 6;
    Recorder recorder;
    const SearchResult result = searchBestMove(*context, limits, g.sideToMove, g.workPosition, g.legalMoves, recorder);
    EXPECT_EQ(result.depth, 6);
    EXPECT_EQ(recorder.iterations, (std::vector<int>{2, 3, 4, 5, 6}));
    // Must be an ASSERT: front() and back() below are undefined on an empty vector.
    ASSERT_FALSE(recorder.lineDepths.empty());
    // Neighbours may be equal, since one iteration can report several lines, but a depth must not
    // fall back.
    for (size_t i = 1; i < recorder.lineDepths.size(); ++i)
        EXPECT_LE(recorder.lineDepths[i - 1], recorder.lineDepths[i]);
    EXPECT_EQ(recorder.lineDepths.front(), 2);
    EXPECT_EQ(recorder.lineDepths.back(), 6);
    // Depths 2 to 6 make five iterations, so the floor is 5 * 20 = 100 calls.
    EXPECT_GE(recorder.rootMoves, 5 * 20) << "every root move of every iteration";
    EXPECT_EQ(recorder.finishes, 1);
    EXPECT_EQ(recorder.finishedMove, result.best);
    EXPECT_TRUE(listContains(g.legalMoves, result.best));
    EXPECT_EQ(recorder.finishedScore, result.score);
}

}  // namespace
