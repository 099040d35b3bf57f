// A search stopped from outside at any moment leaves through every node's take-back, so the
// context's board stands on the root position again, whatever node the stop caught.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "eval/search_board.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

class SearchAbortTest : public SearchTest {};

TEST_F(SearchAbortTest, AStopAnywhereLeavesTheBoardOnTheRoot) {
    // A table of the smallest size misses nearly always, so internal iterative deepening runs in
    // most full-width nodes and a stop often catches one inside its inner search.
    ASSERT_GT(resizeTables(tables, 96), 0);
    const std::vector<PerftCase> cases = readPerftFile("perft-random-public.txt");
    ASSERT_GE(cases.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        const std::string &moves = cases[i].moves;
        for (int delayMs : {30, 60, 100, 150, 210, 280}) {
            setUp(cases[i]);
            context->stops.abort.store(0);
            std::thread stopper([delayMs, &stops = context->stops] {
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                stops.abort.store(1);
            });
            searchGame(*context, g, UNLIMITED_BUDGET, UNLIMITED_BUDGET, 999);
            stopper.join();
            EXPECT_EQ(std::memcmp(eval.board.pieceSquare, g.workPosition.pieceSquare, sizeof eval.board.pieceSquare), 0)
                << moves << " stopped after " << delayMs << " ms";
            EXPECT_EQ(std::memcmp(eval.board.board, g.workPosition.board, sizeof eval.board.board), 0)
                << moves << " stopped after " << delayMs << " ms";
            EXPECT_EQ(std::memcmp(eval.board.pieceKind, g.workPosition.pieceKind, sizeof eval.board.pieceKind), 0)
                << moves << " stopped after " << delayMs << " ms";
        }
    }
}

}  // namespace
