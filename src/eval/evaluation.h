// The static evaluation of the position standing on the search board.
#pragma once

#include <cstdint>

#include "eval/node_state.h"

// The game stage 0..5: 0-1 opening, 2 middle game, 3 endgame, 4 pawn ending, 5 pawnless ending with
// few pieces. Written into the record; the root position uses the same rule.
int stageOf(const int32_t castleKingside[2], const int32_t castleQueenside[2], const int32_t pieceCount[2],
            const int32_t pawnCount[2], const int32_t nonPawnMaterial[2]);
void classifyStage(NodeState &node);

// Score for the side to move (blackToMove 0 or 1); rewrites the node's stage.
int evaluate(int blackToMove, NodeState &node);

// The term groups with files of their own plug into evaluate through these headers, each taking
// part as soon as its header exists (all scores from White's point of view):
//   eval/pawn_structure.h   int evaluatePawns(const NodeState &, int blackToMove, int &whitePasser,
//                                             int &blackPasser);   // passer squares, 0 = none
//   eval/piece_patterns.h   int developmentPatterns(const NodeState &);   // stages 0..2
//                           int trappedPieces(const NodeState &);         // stages 0..3
//                           int trappedRooks(const NodeState &);          // stages 2..3
//   eval/king_safety.h      int castlingState(const NodeState &);         // stages 0..2
//                           int queensAgainstKings(const NodeState &);    // stages 0..2
//                           int kingShelterAndAttack(const NodeState &);  // stages 0..2
//   eval/mobility.h         int evaluateMobility();                       // stages 0..2
//   eval/pawnless_ending.h  int evaluatePawnlessEnding(const NodeState &); // stage 5
// A group whose header is absent adds nothing.

// The five partial sums, all from White's point of view.
struct EvaluationSums {
    int base;       // material, and the endgame terms that adjust it
    int placement;  // piece-square sum and early sorties
    int pawns;      // pawn structure
    int mobility;
    int pattern;  // every other term
};

// The frame's own terms, each adding into the sum it belongs to. W and B are the leading passer
// squares (0 for none), pawnScore the pawn-structure score before scaling.
void addEarlySorties(const NodeState &node, EvaluationSums &sums);
void addOpenFiles(const NodeState &node, EvaluationSums &sums);
void addConnectedRooks(EvaluationSums &sums);
void addSeventhRank(EvaluationSums &sums);
void addPasserProximity(int whitePasser, int blackPasser, EvaluationSums &sums);
void addTradeBonus(const NodeState &node, int pawnScore, EvaluationSums &sums);
void addBlockedPasser(int whitePasser, int blackPasser, EvaluationSums &sums);
void addEndgameTerms(const NodeState &node, int blackToMove, int whitePasser, int blackPasser, EvaluationSums &sums);

// The sums evaluate rounds and turns, from White's point of view, after the stage's scaling; rewrites
// the node's stage.
EvaluationSums evaluationSums(int blackToMove, NodeState &node);
// Material and the other sums weighed five quarters, before rounding.
int weightedTotal(const EvaluationSums &sums);
// The weighted total of the sums, rounded (except in stage 5) and turned to the side to move.
int finishEvaluation(const EvaluationSums &sums, int stage, int blackToMove);
