#include "frontend/engine_thread.h"

#include <cstdio>
#include <cstdlib>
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
#include "search/time_control.h"

Lock gameLock;

namespace {

// Makes the check of stopRequested before pondering and the clearing of abortSearch one step
// as seen from stopAndWait, so that a stop cannot fall between them and be lost; likewise the
// check for a dropped move and the giving of the reply.
Lock stopLock;

// The running thread's request, written by the go procedure before the thread starts.
ReplyRequest request;
// A ponder search whose ponderhit has not come yet.
std::atomic<int32_t> ponderPending{0};
// The stop that ended the search wants its move dropped.
std::atomic<int32_t> dropStoppedMove{0};
std::atomic<int32_t> replyGiven{0};
// The thread's search is over: nothing is left that a budget could end.
std::atomic<int32_t> searchEnded{0};

constexpr int BOOK_PAUSE_MS = 300;
constexpr int MATED_SCORE_LIMIT = -32000;
constexpr int RESIGN_SCORE_LIMIT = -4800;

int replyStatus(Game &g, int score, bool fromBook) {
    if (fromBook || score == NO_SCORE) return 0;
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

// A book reply comes at once otherwise, which some interfaces dislike; a stop cuts the pause short.
void pauseBeforeBookReply() {
    for (int waited = 0; waited < BOOK_PAUSE_MS && stopRequested.load() == 0; waited += 10) sleepMs(10);
}

// UCI allows no best move before "stop" in an infinite search, nor before "ponderhit" or "stop" in
// a ponder search, however early the search itself has ended.
void holdUciReply() {
    while (stopRequested.load() == 0 && (request.infinite || ponderPending.load() != 0)) sleepMs(1);
}

// The budgets that a ponder search held back start now. The search arms its timer a moment after
// it begins; a ponderhit that comes sooner waits for that rather than be overwritten by it.
void startHeldBudgetFromNow(int64_t soft, int64_t hard) {
    while (timerId.load() == 0 && searchEnded.load() == 0) sleepMs(1);
    if (searchEnded.load() != 0) return;
    restartBudgets(soft, hard);
}

// The reply that the principal variation expects to the move, when it is legal after it.
Move legalPonderMove(const Game &g, Move move) {
    if (g.expectedReply == 0) return 0;
    Position after = g.workPosition;
    MoveList replies;
    int status = g.sideToMove == WHITE ? makeAndGenerateBlack(replies, move, after)
                                       : makeAndGenerateWhite(replies, move, after);
    if ((status & ILLEGAL_MOVE) != 0) return 0;
    return listContains(replies, g.expectedReply) ? g.expectedReply & 0xFFFF : 0;
}

// The reply takes place only when no stop has dropped the move; afterwards a dropping stop finds
// the move already given, as the interface has seen it.
template <typename Reply>
void giveReplyUnlessDropped(Reply reply) {
    LockGuard guard(stopLock);
    if (dropStoppedMove.load() != 0) return;
    replyGiven.store(1);
    reply();
    std::fflush(stdout);
}

void uciReply(Engine &engine, int32_t result) {
    if (result == -1) {
        // No move to search: the side to move is mated or stalemated (or the set-up was refused).
        if (engine.game.resultState == 2 || engine.game.resultState == 3) {
            std::printf("info depth 0 score %s\n", engine.game.resultState == 2 ? "mate 0" : "cp 0");
            std::fflush(stdout);
        }
        holdUciReply();
        giveReplyUnlessDropped([] { std::printf("bestmove 0000\n"); });
        return;
    }
    holdUciReply();
    giveReplyUnlessDropped([&] {
        logMove(engine.game, result, true);
        Move move = result & 0xFFFF;
        char coord[8];
        formatMoveUci(move, coord);
        Move ponderMove = legalPonderMove(engine.game, move);
        if (ponderMove == 0) {
            std::printf("bestmove %s\n", coord);
        } else {
            char ponderCoord[8];
            formatMoveUci(ponderMove, ponderCoord);
            std::printf("bestmove %s ponder %s\n", coord, ponderCoord);
        }
    });
}

void xboardReply(Engine &engine, int32_t result, bool fromBook) {
    if (fromBook && request.bookPause) pauseBeforeBookReply();
    giveReplyUnlessDropped([&] {
        logMove(engine.game, result, true);
        Move move = result & 0xFFFF;
        int status;
        {
            LockGuard guard(gameLock);
            status = playMove(engine.game, move);
        }
        char coord[8];
        formatMoveCoord(move, coord);
        if (status != 0) {
            std::printf("move %s\n", coord);
            reportResult(engine.game, status, coord);
        } else {
            int score = static_cast<int16_t>(static_cast<uint32_t>(result) >> 16);
            status = replyStatus(engine.game, score, fromBook);
            std::printf("move %s\n", coord);
            if (status == MOVE_RESIGN) reportResult(engine.game, status, coord);
        }
    });
}

void engineMain(void *argument) {
    Engine &engine = *static_cast<Engine *>(argument);
    engineBusy.exchange(1);
    seedRandomWithTime();
    bool fromBook = false;
    int32_t result = think(engine.game, &fromBook);
    searchEnded.store(1);
    if (analyzeMode.load() == 0) {
        if (uciMode.load() != 0) {
            uciReply(engine, result);
        } else if (result != -1) {
            xboardReply(engine, result, fromBook);
            if (ponderEnabled.load() && replyGiven.load() != 0) {
                sleepMs(100);
                bool go = false;
                {
                    LockGuard guard(stopLock);
                    if (!stopRequested.load()) {
                        abortSearch.exchange(0);
                        go = true;
                    }
                }
                if (go) ponder(engine.game);
            }
        }
    }
    engineBusy.exchange(0);
}

}  // namespace

bool startEngineThread(Engine &engine, const ReplyRequest &reply) {
    // No thread runs here: its request and state are set before it starts.
    request = reply;
    ponderPending.store(reply.ponder ? 1 : 0);
    dropStoppedMove.store(0);
    replyGiven.store(0);
    searchEnded.store(0);
    // Busy from here on, so that a stop read before the thread runs still finds the search.
    engineBusy.exchange(1);
    if (startThread(engineMain, &engine, TORVANE_ENGINE_STACK)) return true;
    engineBusy.exchange(0);
    return false;
}

void stopAndWait(StoppedMove stoppedMove) {
    if (!engineBusy.load()) return;
    {
        LockGuard guard(stopLock);
        if (stoppedMove == StoppedMove::Drop) dropStoppedMove.store(1);
        stopRequested.exchange(1);
        abortSearch.exchange(1);
    }
    while (engineBusy.load()) sleepMs(10);
    stopRequested.store(0);
}

// Not tied to engineBusy: the thread may clear that between a caller's two looks.
bool engineReplyGiven() { return replyGiven.load() != 0; }

void ponderHit() {
    if (engineBusy.load() == 0 || ponderPending.exchange(0) == 0) return;
    startHeldBudgetFromNow(request.heldTarget, request.heldLimit);
}

int32_t think(Game &g, bool *fromBook) {
    if (fromBook != nullptr) *fromBook = false;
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
                preparePonder(g, g.ponderDepth);
                return reply & 0xFFFF;
            }
        }
    }
    loadWorkPosition(g);
    copyRepetitionTable();
    int score = searchRoot(g.sideToMove, g.legalMoves, hint, 200, 1, g.moveTimeTarget, g.moveTimeLimit, depth,
                           fresh, g.workPosition, g.uciMode);
    if (fromBook != nullptr) *fromBook = rootMoveFromBook;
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
    searchRoot(side, replies, hint, 200, 1, UNLIMITED_BUDGET, UNLIMITED_BUDGET, depth, fresh, local, g.uciMode);
    g.ponderReply = replies[0] & 0xFFFF;
    g.ponderTime = tickCount() - start;
    g.ponderDepth = depth;
    g.ponderScore = moveScore(replies[0]);
    return g.ponderReply;
}
