// Positions for the search tests, set up through the game record, and the search run on them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/draw_rules.h"
#include "board/game.h"
#include "frontend/shared_flags.h"
#include "notation/fen.h"
#include "notation/move_text.h"
#include "search/ordering_tables.h"
#include "search/search_driver.h"
#include "search/time_control.h"
#include "search/transposition_table.h"

namespace searchtest {

inline int sq(const char *name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

inline std::string moveText(Move move) {
    char text[16];
    formatMoveCoord(move & 0x7FFF, text);
    std::string s = text;
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

inline std::string dataFile(const char *name) { return std::string(TORVANE_TEST_DATA) + "/" + name; }

// Plays coordinate moves on the game; false at the first that is refused.
inline bool playMoves(Game &g, const std::string &moves) {
    std::istringstream words(moves);
    std::string word;
    while (words >> word) {
        char text[16];
        std::snprintf(text, sizeof text, "%s", word.c_str());
        const int status = playMove(g, parseMoveText(text, g.sideToMove));
        if (status < 0 || status == MOVE_NEEDS_PROMOTION) return false;
    }
    return true;
}

// A line of a perft file: the set-up (a FEN, or moves from the start) and the counts by depth.
struct PerftCase {
    std::string fen;    // empty: from the start position
    std::string moves;
    std::vector<uint64_t> counts;  // counts[d - 1] for depth d
};

inline std::vector<PerftCase> readPerftFile(const char *name) {
    std::vector<PerftCase> cases;
    std::ifstream in(dataFile(name));
    EXPECT_TRUE(in.good()) << name;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        PerftCase c;
        const size_t semicolon = line.find(';');
        std::string head = line.substr(0, semicolon);
        while (!head.empty() && head.back() == ' ') head.pop_back();
        if (head.rfind("moves ", 0) == 0) c.moves = head.substr(6);
        else c.fen = head;
        std::istringstream rest(line.substr(semicolon));
        std::string token;
        while (rest >> token)
            if (token[0] == 'D') {
                uint64_t n;
                rest >> n;
                c.counts.push_back(n);
            }
        cases.push_back(c);
    }
    return cases;
}

// One game per test with a table; the shared flags are reset around each test.
class SearchTest : public ::testing::Test {
protected:
    Game g;

    void SetUp() override {
        constructGame(g);
        ASSERT_GT(allocateTables(int64_t{1} << 22), 0);
        clearTranspositionTable();
        clearPawnHashTable();
        clearOrderingTables();
        abortSearch.store(0);
        postThinking.store(0);
        analyzeMode.store(0);
        savedBook = useBook;
        useBook = 0;
        drawScore = 0;
    }
    void TearDown() override {
        abortSearch.store(0);
        postThinking.store(0);
        useBook = savedBook;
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
    // thread does; returns the score with the best move first in the game's list.
    int searchToDepth(int depth, int fresh = 1) {
        loadWorkPosition(g);
        copyRepetitionTable();
        abortSearch.store(0);
        int depthWord = depth;
        lastDepth = 0;
        int score = searchRoot(g.sideToMove, g.legalMoves, -32767, 200, 1, UNLIMITED_BUDGET, UNLIMITED_BUDGET,
                               depthWord, fresh, g.workPosition, 0);
        lastDepth = depthWord;
        abortSearch.store(0);
        return score;
    }
    Move bestMove() const { return g.legalMoves[0] & 0xFFFF; }

    int lastDepth = 0;
    int savedBook = 0;
};

}  // namespace searchtest
