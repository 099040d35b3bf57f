// The evaluation terms as they were first written, kept as the reference that the engine's faster
// code must match term by term (same signatures as the engine's own, in namespace reference).
#pragma once

#include <cstdint>

#include "eval/evaluation.h"
#include "eval/evaluation_state.h"
#include "eval/node_state.h"

namespace reference {

int developmentPatterns(const SearchBoard &b, const NodeState &node);
int trappedPieces(const SearchBoard &b, const NodeState &node);
int trappedRooks(const SearchBoard &b, const NodeState &node);

int heavyPiecesOnFile(const SearchBoard &b, int attacker, int square, const NodeState &node);
int castlingState(const NodeState &node);
int queensAgainstKings(const SearchBoard &b, const NodeState &node);
int kingShelterAndAttack(const SearchBoard &b, const NodeState &node);

uint64_t kingZone(int kingSquare, int side);
int evaluateMobility(const SearchBoard &b);

// Computed afresh on every call: the reference keeps no cache.
int evaluatePawns(const SearchBoard &b, const NodeState &node, int blackToMove, int &whitePasser, int &blackPasser);

int stageOf(const int32_t castleKingside[2], const int32_t castleQueenside[2], const int32_t pieceCount[2],
            const int32_t pawnCount[2], const int32_t nonPawnMaterial[2]);
void addEarlySorties(const SearchBoard &b, const NodeState &node, EvaluationSums &sums);
void addOpenFiles(const SearchBoard &b, const NodeState &node, EvaluationSums &sums);
void addConnectedRooks(const SearchBoard &b, EvaluationSums &sums);
void addSeventhRank(const SearchBoard &b, EvaluationSums &sums);
void addPasserProximity(const SearchBoard &b, int whitePasser, int blackPasser, EvaluationSums &sums);
void addTradeBonus(const EvaluationTables &tables, const NodeState &node, int pawnScore, EvaluationSums &sums);
void addBlockedPasser(const SearchBoard &b, int whitePasser, int blackPasser, EvaluationSums &sums);
void addEndgameTerms(const SearchBoard &b, const NodeState &node, int blackToMove, int whitePasser, int blackPasser,
                     EvaluationSums &sums);
int finishEvaluation(const EvaluationSums &sums, int stage, int blackToMove);
int evaluate(const EvaluationState &state, int blackToMove, NodeState &node);

}  // namespace reference
