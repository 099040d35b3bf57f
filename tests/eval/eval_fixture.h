// Positions for the evaluation tests: set up from FEN or reached by replaying game move lists, prepared
// as at a search root and put on a search's board, plus the colour mirror of a position.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/game.h"
#include "board/position.h"
#include "eval/evaluation.h"
#include "eval/evaluation_preparation.h"
#include "eval/evaluation_state.h"
#include "eval/search_board.h"
#include "notation/fen.h"
#include "notation/move_text.h"
#include "support/chess_terms.h"
#include "support/coordinate_moves.h"
#include "support/data_files.h"

namespace evaltest {

using ::sq;

// A position and whose turn it is there.
struct SidedPosition {
    Position position;
    int side;
};

// Prepares the position as the search root does and puts it on the state's board; returns its node.
inline NodeState putOnBoard(EvaluationState &eval, Position position) {
    computeKeys(position);
    prepareEvaluation(eval, position);
    fillSearchBoard(eval.board, position);
    NodeState node = nodeStateOf(position);
    classifyStage(node);
    return node;
}

// The same position with the colours exchanged and the board turned: every slot s on square q becomes
// slot s ^ 16 on square q ^ 56, pawns change kind, castle states change sides.
inline Position mirrored(const Position &p) {
    Position m = p;
    for (int q = 0; q < 64; ++q) m.board[q ^ 56] = p.board[q] == EMPTY ? EMPTY : p.board[q] ^ 16;
    for (int s = 0; s < 32; ++s) {
        int kind = p.pieceKind[s];
        if (kind == WHITE_PAWN)
            kind = BLACK_PAWN;
        else if (kind == BLACK_PAWN)
            kind = WHITE_PAWN;
        m.pieceSquare[s ^ 16] = p.pieceSquare[s] < 0 ? -1 : p.pieceSquare[s] ^ 56;
        m.pieceKind[s ^ 16] = kind;
        m.pieceValue[s ^ 16] = p.pieceValue[s];
    }
    for (int side = 0; side < 2; ++side) {
        m.castleKingside[side] = p.castleKingside[1 - side];
        m.castleQueenside[side] = p.castleQueenside[1 - side];
    }
    return m;
}

// Every position of the move lists in tests/data/perft-random-public.txt, from the start position on,
// after each move.
inline std::vector<SidedPosition> gamePositions() {
    static std::vector<SidedPosition> positions;
    if (!positions.empty()) return positions;
    Game g;
    constructGame(g);
    for (const PerftCase &c : readPerftFile("perft-random-public.txt")) {
        if (c.moves.empty()) continue;
        newGame(g);
        refreshLegalMoves(g);
        positions.push_back({g.workPosition, g.sideToMove});
        EXPECT_TRUE(playMoves(g, c.moves, [&] { positions.push_back({g.workPosition, g.sideToMove}); })) << c.moves;
    }
    destroyGame(g);
    return positions;
}

// A game of its own per test; setUp puts a FEN position on the test's board.
class EvalTest : public ::testing::Test {
protected:
    Game g;
    NodeState node{};
    // The board, root tables and evaluation cache the test evaluates with.
    std::unique_ptr<EvaluationState> ownedState = std::make_unique<EvaluationState>();
    EvaluationState &eval = *ownedState;
    // The pawn table of the tests that evaluate through one; the state has none until attached.
    PawnHashTable pawnTable;

    void SetUp() override {
        constructGame(g);
        eval.tables.whiteDrawScore = 0;
    }
    void attachPawnTable() {
        ASSERT_TRUE(pawnTable.resize(1024 * sizeof(PawnHashSlot)));
        eval.pawnTable = &pawnTable;
    }
    void TearDown() override { destroyGame(g); }

    void setUp(const char *fen) {
        ASSERT_EQ(readFen(g, fen), 0) << fen;
        node = putOnBoard(eval, g.workPosition);
    }
};

}  // namespace evaltest
