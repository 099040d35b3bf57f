// The square-set board against the rules generator: at every node of the data files' positions and
// two plies below, its legal list is the rules list, and playing each move on the sets gives the
// sets of the position the rules play reaches (castling rights and the en-passant move included);
// and the perft that counts the last ply on the sets equals the one that lists it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "board/move_generator.h"
#include "board/perft.h"
#include "board/set_board.h"
#include "notation/move_text.h"
#include "perft_positions.h"

void PrintTo(const SetBoard &b, std::ostream *out) {
    *out << std::hex << "white " << b.side[WHITE] << " black " << b.side[BLACK] << " pawns " << b.pawns << " knights "
         << b.knights << " kings " << b.kings << " diagonal " << b.diagonal << " straight " << b.straight << std::dec
         << " to move " << b.toMove << " rights " << b.rights << " incoming " << b.incoming.code();
}

namespace {

using boardtest::BoardTest;
using boardtest::forEachPerftPosition;
using boardtest::incomingMove;

std::vector<Move> sorted(std::vector<Move> moves) {
    std::sort(moves.begin(), moves.end());
    return moves;
}

// Compares the node and the nodes below it to the given plies; returns the nodes compared.
int compareBelow(const ScoredMove *list, const Position &position, int side, Move incoming, int plies,
                 const std::string &where) {
    const SetBoard board = setBoardOf(position, side, incoming);
    Move listed[MAX_MOVES];
    const int n = listLegalOnSets(board, listed);
    std::vector<Move> rules;
    for (const ScoredMove *entry = list; !isListEnd(*entry); ++entry)
        if (!isMarkedIllegal(*entry)) rules.push_back(entry->move);
    EXPECT_EQ(sorted({listed, listed + n}), sorted(rules)) << where;
    EXPECT_EQ(countLegalOnSets(board), n) << where;

    int compared = 1;
    MoveList replies;
    for (const Move move : rules) {
        Position child = position;
        if (plies > 0)
            playAndList(side, replies, move, child);
        else
            playRulesMove(side, move, child);
        char text[8];
        formatMoveCoord(move, text);
        EXPECT_EQ(playOnSets(board, move), setBoardOf(child, 1 - side, move)) << where << " " << text;
        if (plies > 0) compared += compareBelow(replies, child, 1 - side, move, plies - 1, where + " " + text);
    }
    return compared;
}

TEST_F(BoardTest, SetBoardListsAndPlaysAsTheRulesGenerator) {
    int compared = 0;
    for (const char *file : {"perft-standard.txt", "perft-random-public.txt"})
        forEachPerftPosition(g, file, [&](const std::string &where) {
            compared += compareBelow(g.legalMoves, g.workPosition, g.sideToMove, incomingMove(g), 2, where);
        });
    EXPECT_GT(compared, 100000);

    // Small positions where the sets' own rules matter, each walked the same way.
    const char *const corners[] = {
        // En passant after the double step below: one would uncover the king along the rank, one
        // takes the pawn that gives check.
        "8/3p4/8/K3P2r/8/8/8/7k b - -",
        "8/8/8/4k3/4p3/8/3P4/4K3 w - -",
        // Corner rooks taken by rooks, a knight, a bishop and promoting pawns: the owner's right goes.
        "r3k2r/8/8/8/8/1n6/6b1/R3K2R b KQkq -",
        "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -",
        "r3k2r/1P4P1/8/8/8/8/1p4p1/R3K2R w KQkq -",
        // Promotions with and without capture, some giving check.
        "1r2k3/P7/8/8/8/8/7p/4K1R1 b - -",
    };
    for (const char *fen : corners) {
        ASSERT_EQ(boardtest::setUpFen(g, fen), 0) << fen;
        compareBelow(g.legalMoves, g.workPosition, g.sideToMove, NO_MOVE, 2, fen);
    }
}

TEST_F(BoardTest, BulkCountedPerftEqualsTheListedOne) {
    for (const char *file : {"perft-standard.txt", "perft-random-public.txt"})
        forEachPerftPosition(g, file, [&](const std::string &where) {
            for (int depth = 1; depth <= 3; ++depth)
                EXPECT_EQ(countLeavesBulk(g.legalMoves, g.workPosition, g.sideToMove, depth), countLeaves(g, depth))
                    << where << " depth " << depth;
        });
}

}  // namespace
