// How much each weight adds to a position's score: the evaluation's own code run with each weight
// one unit up, the difference of the exact (unrounded) term sums its coefficient. The evaluation is
// linear in most weights, so these reproduce it for any value of them; where it is not (mobility's
// unit times its inner weights, the unstoppable passer's factor times its offset, the placement
// tables' and the king zone's halved and quartered steps, the piece values where they move a
// position past the endgame's threshold) they are its finite-difference gradient at the weights they
// were taken at.
#pragma once

#include <memory>
#include <string>

#include "board/game.h"
#include "eval/evaluation_state.h"
#include "eval/evaluation_weights.h"
#include "logistic_fit.h"

// A game record to set positions up on.
class PositionRecord {
public:
    PositionRecord();
    ~PositionRecord();
    PositionRecord(const PositionRecord &) = delete;
    PositionRecord &operator=(const PositionRecord &) = delete;

    // False for a FEN the engine refuses (or whose side not to move is in check); castled as in the
    // data files (tuning_data.h).
    bool load(const std::string &fen, const std::string &castled = "");
    Game &game() { return g; }

private:
    Game g;
};

// An evaluation state of its own, with no pawn table behind it: the scores of one position under
// many weights.
class WeightedEvaluator {
public:
    WeightedEvaluator() : state(std::make_unique<EvaluationState>()) {}
    // The sum of the terms, from White's point of view, in 128ths of a centipawn.
    int64_t whiteTermsTotal(const Position &root, int side, const EvaluationWeights &weights);
    // The engine's evaluation for the side to move, as the search sees it.
    int score(const Position &root, int side, const EvaluationWeights &weights);

private:
    std::unique_ptr<EvaluationState> state;
};

// The position as a sample of the fit, over the weight vector (weight_vector.h): a term for each
// fitted weight the score depends on, the rest of the score in the base; in centipawns.
FitSample positionCoefficients(WeightedEvaluator &evaluator, const Position &root, int side,
                               const EvaluationWeights &weights, double result);
