// The positions of the perft data files put on a game one after another, for the tests that compare
// a generator with the rules one position by position.
#pragma once

#include <string>

#include "board_fixture.h"
#include "support/coordinate_moves.h"
#include "support/data_files.h"

namespace boardtest {

// Sets up each case of the file on the game in turn (a FEN, or moves played from the start so that
// en-passant rights and castling history are the game's) and calls visit(where) with its text.
template <typename Visit>
void forEachPerftPosition(Game &g, const std::string &file, Visit visit) {
    for (const PerftCase &c : readPerftFile(file)) {
        if (c.fen.empty()) {
            newGame(g);
            refreshLegalMoves(g);
            ASSERT_TRUE(playMoves(g, c.moves)) << c.moves;
            visit(c.moves);
        } else {
            ASSERT_EQ(setUpFen(g, c.fen), 0) << c.fen;
            visit(c.fen);
        }
    }
}

// The move that reached the game's position, NO_MOVE at the start of its record.
inline Move incomingMove(const Game &g) { return g.currentPly >= 0 ? g.history[g.currentPly].move : NO_MOVE; }

}  // namespace boardtest
