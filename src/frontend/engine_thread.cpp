#include "frontend/engine_thread.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/draw_rules.h"
#include "board/move_generator.h"
#include "frontend/game_log.h"
#include "frontend/result_report.h"
#include "frontend/shared_flags.h"
#include "notation/move_text.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/thread.h"
#include "search/principal_variation.h"
#include "search/search_driver.h"
#include "search/thinking_output.h"

Lock gameLock;

namespace {

// Makes the check of stopRequested before pondering and the clearing of abortSearch one step
// as seen from stopAndWait, so that a stop cannot fall between them and be lost.
Lock stopLock;

constexpr int BOOK_SCORE = 1;
constexpr int MATED_SCORE_LIMIT = -32000;
constexpr int RESIGN_SCORE_LIMIT = -4800;

// The reply goes out unsearched (pondering took its time, or there is none to spend): its line is
// the rest of the last one, which begins with it. It is shown and published as the move's own, so
// that the thinking output and the game log do not end on the line of the move before.
void showReusedLine(const Game &g) {
    {
        LockGuard guard(pvLock);
        std::memcpy(displayVariation, principalVariation, sizeof displayVariation);
    }
    Position root = g.workPosition;
    printThinking(g.legalMoves, principalVariation[0], bestScore.load(), 1, std::max(1, g.ponderDepth - 1),
                  g.sideToMove, root, g.uciMode);
}

int replyStatus(Game &g, int score) {
    if (score == BOOK_SCORE) {
        sleepMs(300);  // a book reply comes at once otherwise, which some interfaces dislike
        return 0;
    }
    if (score == NO_SCORE) return 0;
    int status = 0;
    if (score < MATED_SCORE_LIMIT) {
        g.resignCount = score < g.lastReplyScore ? g.resignCount + 1 : 0;
        if (g.resignCount == 7) status = MOVE_RESIGN;
    } else if (resignEnabled && score < RESIGN_SCORE_LIMIT) {
        g.resignCount += 1;
        if (g.resignCount == 3) status = MOVE_RESIGN;
    } else {
        g.resignCount = 0;
    }
    g.lastReplyScore = score;
    return status;
}

void engineMain(void *) {
    engineBusy.exchange(1);
    seedRandomWithTime();
    int32_t result = think(game);
    if (!analyzeMode.load() && result != -1) {
        logMove(result, true);
        Move move = result & 0xFFFF;
        int status = 0;
        if (!uciMode.load()) {
            LockGuard guard(gameLock);
            status = playMove(game, move);
        }
        char coord[8];
        if (uciMode.load())
            formatMoveUci(move, coord);
        else
            formatMoveCoord(move, coord);
        std::string text = coord;
        if (uciMode.load()) {
            std::printf("bestmove %s\n", text.c_str());
        } else if (status != 0) {
            std::printf("move %s\n", text.c_str());
            reportResult(status, text.c_str());
        } else {
            int score = static_cast<int16_t>(static_cast<uint32_t>(result) >> 16);
            status = replyStatus(game, score);
            std::printf("move %s\n", text.c_str());
            if (status == MOVE_RESIGN) reportResult(status, text.c_str());
        }
        std::fflush(stdout);
        if (ponderEnabled.load()) {
            sleepMs(100);
            bool go = false;
            {
                LockGuard guard(stopLock);
                if (!stopRequested.load()) {
                    abortSearch.exchange(0);
                    go = true;
                }
            }
            if (go) ponder(game);
        }
    }
    engineBusy.exchange(0);
}

}  // namespace

bool startEngineThread() {
    // Busy from here on, so that a stop read before the thread runs still finds the search.
    engineBusy.exchange(1);
    if (startThread(engineMain, nullptr, TORVANE_ENGINE_STACK)) return true;
    engineBusy.exchange(0);
    return false;
}

void stopAndWait() {
    if (!engineBusy.load()) return;
    {
        LockGuard guard(stopLock);
        stopRequested.exchange(1);
        abortSearch.exchange(1);
    }
    while (engineBusy.load()) sleepMs(10);
    stopRequested.store(0);
}

int32_t think(Game &g) {
    if (g.resultState != 0) return -1;
    int hint = -32767;
    int fresh = 1;
    int depth = g.depthLimit;
    if (g.lastMovePlayed != 0 && g.lastMovePlayed == g.expectedReply) {
        int reply = g.ponderReply;
        g.expectedReply = 0;
        if (reply != 0) {
            if (g.moveTimeTarget > g.ponderTime) {
                g.moveTimeLimit -= g.ponderTime;
                g.moveTimeTarget -= g.ponderTime;
                hint = std::abs(g.ponderScore) < 32000 ? g.ponderScore : -32767;
                fresh = 0;
                moveToFront(g.legalMoves, reply);
            } else if (listContains(g.legalMoves, reply)) {
                showReusedLine(g);
                preparePonder(g, g.ponderDepth);
                return reply & 0xFFFF;
            }
        }
    }
    loadWorkPosition(g);
    copyRepetitionTable();
    int score = searchRoot(g.sideToMove, g.legalMoves, hint, 200, 1, g.moveTimeTarget, g.moveTimeLimit, depth,
                           fresh, g.workPosition, g.uciMode);
    preparePonder(g, depth);
    return static_cast<int32_t>((static_cast<uint32_t>(score) << 16) | (static_cast<uint32_t>(g.legalMoves[0]) & 0xFFFF));
}

void preparePonder(Game &g, int depth) {
    g.ponderTime = 0;
    g.ponderReply = 0;
    g.expectedReply = 0;
    g.ponderScore = -32767;
    g.ponderDepth = depth - 1;
    if (principalVariation[0] != 0 && principalVariation[1] != 0) {
        g.expectedReply = principalVariation[1] & 0xFFFF;
        if (principalVariation[2] != 0) g.ponderReply = principalVariation[2] & 0xFFFF;
    }
    if ((principalVariation[0] & 0xFFFF) != 0) {
        dropFirstPvMove();
        if ((principalVariation[0] & 0xFFFF) != 0) dropFirstPvMove();
    }
}

int ponder(Game &g) {
    if (g.resultState != 0) return 0;
    if (g.expectedReply == 0) return g.ponderReply;
    Position local = g.workPosition;
    if (!listContains(g.legalMoves, g.expectedReply)) return 0;
    Move expected = g.expectedReply;
    bool irreversible = local.pieceKind[local.board[moveFrom(expected)]] >= WHITE_PAWN ||
                        local.board[moveTo(expected)] != EMPTY || moveKind(expected) != 0;
    MoveList replies;
    int generated = g.sideToMove == WHITE ? makeAndGenerateBlack(replies, expected, local)
                                          : makeAndGenerateWhite(replies, expected, local);
    if ((generated & (ILLEGAL_MOVE | MATED | STALEMATE)) != 0) return 0;
    int side = g.sideToMove ^ 1;
    copyRepetitionTable();
    int draw = recordPosition(searchRepetitions, side, irreversible, local);
    if (draw == 3 || draw == 100) return 0;
    int hint = -32767;
    int fresh = 1;
    if (g.ponderReply != 0) {
        fresh = 0;
        hint = std::abs(g.ponderScore) < 32000 ? g.ponderScore : -32767;
        moveToFront(replies, g.ponderReply);
    }
    uint32_t start = tickCount();
    int depth = g.depthLimit;
    searchRoot(side, replies, hint, 200, 1, THIRTY_DAYS_TENTHS, THIRTY_DAYS_TENTHS, depth, fresh, local, g.uciMode);
    g.ponderReply = replies[0] & 0xFFFF;
    g.ponderTime = static_cast<int>((tickCount() - start) / 100);
    g.ponderDepth = depth;
    g.ponderScore = moveScore(replies[0]);
    return g.ponderReply;
}
