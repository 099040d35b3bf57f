/*
 * Turns a labelled position into a linear model of its score by running the evaluation again and
 * again. The record sets up the board from a FEN and its castled wings; the evaluator then scores
 * that board once with the given weights and once more for each fitted weight raised by one. All
 * runs go through breakdownOf, which refills the evaluator's one state each time, so an evaluator
 * must not be shared between threads.
 */
#include "position_coefficients.h"

#include "board/position.h"
#include "eval/evaluation_breakdown.h"
#include "eval/evaluation_preparation.h"
#include "eval/search_board.h"
#include "notation/fen.h"
#include "weight_vector.h"

PositionRecord::PositionRecord() { constructGame(g); }
PositionRecord::~PositionRecord() { destroyGame(g); }

bool PositionRecord::load(const std::string &fen, const std::string &castled) {
    if (readFen(g, fen.c_str(), IllegalPosition::Refuse) != 0) return false;
    // A letter other than K, Q or k falls through to Black's queenside, so the string may hold
    // only letters of KQkq.
    for (char c : castled) {
        const int side = c == 'K' || c == 'Q' ? WHITE : BLACK;
        (c == 'K' || c == 'k' ? g.workPosition.castleKingside : g.workPosition.castleQueenside)[side] = CASTLED;
    }
    return true;
}

namespace {

EvaluationBreakdown breakdownOf(EvaluationState &state, const Position &root, int side,
                                const EvaluationWeights &weights) {
    // The weights go in before the state is prepared, so that the preparation already sees this
    // call's. The work is done on a copy, which leaves the caller's position as it was for the
    // next run.
    state.weights = weights;
    Position p = root;
    computeKeys(p);
    prepareEvaluation(state, p);
    fillSearchBoard(state.board, p);
    NodeState node = nodeStateOf(p);
    return evaluationBreakdown(state, side == BLACK ? 1 : 0, node);
}

}  // namespace

int64_t WeightedEvaluator::whiteTermsTotal(const Position &root, int side, const EvaluationWeights &weights) {
    return breakdownOf(*state, root, side, weights).termsTotal();
}

int WeightedEvaluator::score(const Position &root, int side, const EvaluationWeights &weights) {
    return breakdownOf(*state, root, side, weights).score;
}

FitSample positionCoefficients(WeightedEvaluator &evaluator, const Position &root, int side,
                               const EvaluationWeights &weights, double result) {
    FitSample sample;
    sample.result = result;
    const double perCentipawn = BREAKDOWN_PER_CENTIPAWN;
    const int64_t total = evaluator.whiteTermsTotal(root, side, weights);
    double linearPart = 0;
    EvaluationWeights moved = weights;
    const std::vector<WeightSlot> &slots = weightSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].fitted) continue;
        // A reference into the copy: the weight is raised for one run and lowered again, so each
        // difference comes from a single weight and value below is the unraised one.
        int32_t &value = entryValues(moved, *slots[i].entry)[slots[i].index];
        ++value;
        const int64_t difference = evaluator.whiteTermsTotal(root, side, moved) - total;
        --value;
        if (difference == 0) continue;
        const double coefficient = double(difference) / perCentipawn;
        sample.terms.push_back({static_cast<uint32_t>(i), static_cast<float>(coefficient)});
        linearPart += coefficient * value;
    }
    // What the fitted weights do not explain. With a difference of 64 in 128ths the coefficient is
    // 0.5; at a weight of 100 that term gives 50 centipawns, and a total of 80 leaves a base of
    // 30.
    sample.base = double(total) / perCentipawn - linearPart;
    return sample;
}
