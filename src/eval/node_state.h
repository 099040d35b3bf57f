// The per-node copy of the position fields that change from move to move.
#pragma once

#include <cstdint>

#include "board/position.h"

// Each node copies its parent's record and updates the copy for its own move, so the parent never
// needs restoring. The field order follows the position record; the evaluation reads it directly.
struct NodeState {
    CastlingState castleKingside[2];
    CastlingState castleQueenside[2];
    int32_t pieceCount[2];
    int32_t pawnCount[2];
    uint32_t hashKey[2];
    uint32_t pawnKey[2];
    int32_t gameStage;
    int32_t materialBalance;
    int32_t placementScore;
    int32_t searchPly;
    int32_t lastMove;
    int32_t halfmoveClock;
    int32_t pawnFiles[2];
    int32_t nonPawnMaterial[2];
};
static_assert(sizeof(NodeState) == 88, "the node state is 22 words");

// The node state of a position: its changing fields copied out of the record.
NodeState nodeStateOf(const Position &position);
