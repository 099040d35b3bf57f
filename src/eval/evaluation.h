// The static evaluation of the position standing on a search's board.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "eval/evaluation_weights.h"
#include "eval/search_board.h"

struct EvaluationState;
struct EvaluationTables;

// The game stage 0..5: 0-1 opening, 2 middle game, 3 endgame, 4 pawn ending, 5 pawnless ending with
// few pieces. Written into the record; the root position uses the same rule. The endgame begins below
// the weights' endgame material.
int stageOf(const CastlingState castleKingside[2], const CastlingState castleQueenside[2], const int32_t pieceCount[2],
            const int32_t pawnCount[2], const int32_t nonPawnMaterial[2],
            int endgameMaterial = BUILTIN_WEIGHTS.endgameMaterial);
void classifyStage(NodeState &node, const EvaluationWeights &w = BUILTIN_WEIGHTS);

// Score for the side to move (blackToMove 0 or 1) of the position on the state's board, under its
// root's tables and through its cache; rewrites the node's stage.
int evaluate(EvaluationState &state, int blackToMove, NodeState &node);

// The five partial sums, all from White's point of view.
struct EvaluationSums {
    int base;       // material, and the endgame terms that adjust it
    int placement;  // piece-square sum and early sorties
    int pawns;      // pawn structure
    int mobility;
    int pattern;  // every other term
};

// The frame's own terms, each adding into the sum it belongs to. W and B are the leading passer
// squares (0 for none), pawnScore the pawn-structure score before scaling. With the built-in weights.
void addEarlySorties(const SearchBoard &b, const NodeState &node, EvaluationSums &sums);
void addOpenFiles(const SearchBoard &b, const NodeState &node, EvaluationSums &sums);
void addConnectedRooks(const SearchBoard &b, EvaluationSums &sums);
void addSeventhRank(const SearchBoard &b, EvaluationSums &sums);
void addPasserProximity(const SearchBoard &b, int whitePasser, int blackPasser, EvaluationSums &sums);
void addTradeBonus(const EvaluationTables &tables, const NodeState &node, int pawnScore, EvaluationSums &sums);
void addBlockedPasser(const SearchBoard &b, int whitePasser, int blackPasser, EvaluationSums &sums);
void addEndgameTerms(const SearchBoard &b, const NodeState &node, int blackToMove, int whitePasser, int blackPasser,
                     EvaluationSums &sums);

// The sums evaluate rounds and turns, from White's point of view, after the stage's scaling; rewrites
// the node's stage.
EvaluationSums evaluationSums(const EvaluationState &state, int blackToMove, NodeState &node);
// Material and the other sums weighed five quarters, before rounding.
int weightedTotal(const EvaluationSums &sums);
// The weighted total of the sums, rounded (except in stage 5) and turned to the side to move.
int finishEvaluation(const EvaluationSums &sums, int stage, int blackToMove);
