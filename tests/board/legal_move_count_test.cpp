// The square-set count of legal moves against the rules generator's marked list, on the standard and
// random-game positions and two plies below each (checks, pins, en passant and castling rights as
// the games left them), and the bulk-counted perft against the listed one.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "board/legal_move_count.h"
#include "board/perft.h"
#include "board_fixture.h"
#include "notation/move_text.h"

namespace {

using boardtest::BoardTest;

// Every line of a perft data file put on the game in turn; false from set(g, line) when it fails.
template <typename Visit>
void forEachPosition(Game &g, const char *file, Visit visit) {
    std::ifstream in(std::string(TORVANE_TEST_DATA) + "/" + file);
    ASSERT_TRUE(in.good()) << file;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::string head = line.substr(0, line.find(';'));
        head.erase(head.find_last_not_of(' ') + 1);
        if (head.rfind("moves ", 0) == 0) {
            newGame(g);
            refreshLegalMoves(g);
            std::stringstream moves(head.substr(6));
            std::string text;
            while (moves >> text) {
                const int status = playMove(g, parseMoveText(text.data(), g.sideToMove));
                ASSERT_TRUE(status >= 0 && status != MOVE_NEEDS_PROMOTION) << text << " in " << head;
            }
        } else {
            ASSERT_EQ(boardtest::setUpFen(g, head), 0) << head;
        }
        visit(head);
    }
}

// Compares the counts at the node and below it to the given plies; returns the positions compared.
int compareBelow(const ScoredMove *list, const Position &position, int side, Move incoming, int plies,
                 const std::string &where) {
    EXPECT_EQ(countLegalMovesBySets(position, side, incoming), countLegalMoves(list)) << where;
    if (plies == 0) return 1;
    int compared = 1;
    MoveList replies;
    for (; *list != 0; ++list) {
        if (isMarkedIllegal(*list)) continue;
        const Move move = entryMove(*list);
        Position child = position;
        playAndList(side, replies, move, child);
        char text[8];
        formatMoveCoord(move, text);
        compared += compareBelow(replies, child, 1 - side, move, plies - 1, where + " " + text);
    }
    return compared;
}

Move incomingMove(const Game &g) { return g.currentPly >= 0 ? entryMove(g.history[g.currentPly].move) : 0; }

TEST_F(BoardTest, SquareSetCountEqualsTheRulesGeneratorsList) {
    int compared = 0;
    for (const char *file : {"perft-standard.txt", "perft-random-public.txt"})
        forEachPosition(g, file, [&](const std::string &where) {
            compared += compareBelow(g.legalMoves, g.workPosition, g.sideToMove, incomingMove(g), 2, where);
        });
    EXPECT_GT(compared, 100000);
}

TEST_F(BoardTest, BulkCountedPerftEqualsTheListedOne) {
    forEachPosition(g, "perft-standard.txt", [&](const std::string &where) {
        for (int depth = 1; depth <= 3; ++depth)
            EXPECT_EQ(countLeavesBulk(g.legalMoves, g.workPosition, g.sideToMove, depth), countLeaves(g, depth))
                << where << " depth " << depth;
    });
}

}  // namespace
