/*
 * Takes a snapshot by plain assignment, field by field, so later changes to the position do not
 * reach the returned record.
 */
#include "eval/node_state.h"

NodeState nodeStateOf(const Position &p) {
    // Starts uninitialised: a field added to NodeState must also be assigned below, or callers
    // read an indeterminate value.
    NodeState n;
    for (int side = 0; side < 2; ++side) {
        n.castleKingside[side] = p.castleKingside[side];
        n.castleQueenside[side] = p.castleQueenside[side];
        n.pieceCount[side] = p.pieceCount[side];
        n.pawnCount[side] = p.pawnCount[side];
        n.hashKey[side] = p.hashKey[side];
        n.pawnKey[side] = p.pawnKey[side];
        n.pawnFiles[side] = p.pawnFiles[side];
        n.nonPawnMaterial[side] = p.nonPawnMaterial[side];
    }
    n.gameStage = p.gameStage;
    n.materialBalance = p.materialBalance;
    n.placementScore = p.placementScore;
    n.searchPly = p.searchPly;
    n.lastMove = p.lastMove;
    n.halfmoveClock = p.halfmoveClock;
    return n;
}
