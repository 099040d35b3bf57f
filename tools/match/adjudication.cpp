/*
 * Decides after each move whether a game ends before the rules end it. The tablebases are asked
 * first, then the resignation counters, the draw counters and the move limit, and the first that
 * applies gives the result and its reason. The counters belong to one game and follow the order of
 * its moves, so every move has to be passed in once, with the side that made it.
 */
#include "adjudication.h"

#include <cstdlib>

#include "platform/free_text.h"
#include "tablebase/tablebase_glue.h"

int TablebaseJudge::open(const std::string &path) {
    std::lock_guard<std::mutex> hold(lock_);
    FreeText notices;
    notices.setPrefix("tablebases: ");
    pieces_ = tbInit(path, TB_CACHE_DEFAULT, notices);
    return pieces_;
}

TablebaseJudge::~TablebaseJudge() {
    if (pieces_ > 0) tbRelease();
}

GameResult TablebaseJudge::probe(const Arbiter &board, int maxPieces) {
    if (pieces_ == 0 || board.anyCastlingRight()) return GameResult::NONE;
    const int men = board.menOnBoard();
    if (men > pieces_ || men > maxPieces) return GameResult::NONE;
    int32_t squares[32], kinds[33];
    board.pieceLists(squares, kinds);
    int value;
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Only the library call needs the lock; the piece lists are local to this call.
        value = tbProbePosition(squares, kinds, board.sideToMove(), board.enPassantSquare());
    }
    // These two codes must leave before the sign is read, or they would pass for a result.
    if (value == TB_NOT_FOUND || value == TB_KINGS_ONLY) return GameResult::NONE;
    if (value == 0) return GameResult::DRAW;
    // The value is seen from the side to move: positive means that side wins, negative the other.
    return winFor(value > 0 ? board.sideToMove() : 1 - board.sideToMove());
}

GameResult Adjudicator::afterMove(const Arbiter &board, int mover, bool hasScore, int score, std::string &reason) {
    if (tables_ != nullptr) {
        GameResult result = tables_->probe(board, spec_.tablebasePieces);
        if (result != GameResult::NONE) {
            reason = result == GameResult::DRAW         ? "Draw by adjudication: tablebases"
                     : result == GameResult::WHITE_WINS ? "White wins by adjudication: tablebases"
                                                        : "Black wins by adjudication: tablebases";
            return result;
        }
    }
    if (spec_.resignCount > 0) {
        const bool losing = hasScore && score <= -spec_.resignScore, winning = hasScore && score >= spec_.resignScore;
        // A move without a score breaks both streaks. With resignCount 3 and resignScore 500, one
        // side's last three scores must be -500 or less and the other's last three 500 or more.
        losing_[mover] = losing ? losing_[mover] + 1 : 0;
        winning_[mover] = winning ? winning_[mover] + 1 : 0;
        for (int side : {WHITE, BLACK}) {
            if (losing_[side] >= spec_.resignCount && winning_[1 - side] >= spec_.resignCount) {
                reason = side == WHITE ? "Black wins by adjudication" : "White wins by adjudication";
                return winFor(1 - side);
            }
        }
    }
    if (spec_.drawCount > 0) {
        drawish_[mover] = hasScore && std::abs(score) <= spec_.drawScore ? drawish_[mover] + 1 : 0;
        // Full moves completed: 79 plies give 39, 80 give 40.
        const int moveNumber = board.plies() / 2;
        if (moveNumber >= spec_.drawNumber && drawish_[WHITE] >= spec_.drawCount &&
            drawish_[BLACK] >= spec_.drawCount) {
            reason = "Draw by adjudication";
            return GameResult::DRAW;
        }
    }
    if (spec_.maxMoves > 0 && board.plies() >= 2 * spec_.maxMoves) {
        reason = "Draw by adjudication: move limit";
        return GameResult::DRAW;
    }
    return GameResult::NONE;
}
