// Positions for the search tests, set up through the game record, and the search run on them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/draw_rules.h"
#include "board/game.h"
#include "eval/evaluation_preparation.h"
#include "frontend/engine_tables.h"
#include "notation/fen.h"
#include "notation/move_text.h"
#include "search/ordering_tables.h"
#include "search/search_context.h"
#include "search/search_driver.h"
#include "search/time_control.h"
#include "search/transposition_table.h"
#include "support/chess_terms.h"
#include "support/coordinate_moves.h"
#include "support/data_files.h"

namespace searchtest {

using ::sq;

// The game's position searched as the engine thread searches it, from a copy of the game's
// repetition record, silently.
inline SearchResult searchGame(SearchContext &context, Game &g, int64_t soft, int64_t hard, int depth,
                               bool fresh = true) {
    copyRepetitionTable(context.repetitions.table(), g.repetitions->table());
    SearchLimits limits;
    limits.softBudget = soft;
    limits.hardBudget = hard;
    limits.depth = depth;
    limits.fresh = fresh;
    SearchReporter silent;
    return searchBestMove(context, limits, g.sideToMove, g.workPosition, g.legalMoves, silent);
}
// The same on a context of its own, on the tables.
inline SearchResult searchGame(EngineTables &tables, Game &g, int64_t soft, int64_t hard, int depth,
                               bool fresh = true) {
    const auto context = std::make_unique<SearchContext>();
    attachTables(tables, *context);
    return searchGame(*context, g, soft, hard, depth, fresh);
}

// One game per test with fresh tables; the abort flag is reset around each test.
class SearchTest : public ::testing::Test {
protected:
    Game g;
    // The tables of every search of the test, 4 MiB as the engine's are sized.
    EngineTables tables;
    // The search's own lists and ordering memory, for the tests that call into the node search.
    std::unique_ptr<SearchContext> context = std::make_unique<SearchContext>();
    OrderingTables &ordering = context->ordering;
    PrincipalVariation &pv = context->pv;
    // The board, root tables and evaluation cache of that context.
    EvaluationState &eval = context->eval;

    void SetUp() override {
        constructGame(g);
        ASSERT_GT(resizeTables(tables, int64_t{1} << 22), 0);
        attachTables(tables, *context);
        context->stops.abort.store(0);
        eval.tables.whiteDrawScore = 0;
    }
    void TearDown() override {
        context->stops.abort.store(0);
        destroyGame(g);
    }

    void setUp(const std::string &fen) { ASSERT_EQ(readFen(g, fen.c_str()), 0) << fen; }
    void setUp(const PerftCase &c) {
        if (!c.fen.empty()) {
            setUp(c.fen);
        } else {
            newGame(g);
            refreshLegalMoves(g);
            ASSERT_TRUE(playMoves(g, c.moves)) << c.moves;
        }
    }

    // Searches the game's position to a fixed depth with budgets that never expire, as the engine
    // thread does; returns the score and keeps the result.
    int searchToDepth(int depth, int fresh = 1) {
        context->stops.abort.store(0);
        lastResult = searchGame(*context, g, UNLIMITED_BUDGET, UNLIMITED_BUDGET, depth, fresh != 0);
        lastDepth = lastResult.depth;
        context->stops.abort.store(0);
        return lastResult.score;
    }
    Move bestMove() const { return lastResult.best; }

    SearchResult lastResult;
    int lastDepth = 0;
};

}  // namespace searchtest
