#include "frontend/engine_thread.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "board/draw_rules.h"
#include "board/move_generator.h"
#include "book/opening_book.h"
#include "frontend/engine.h"
#include "frontend/game_log.h"
#include "frontend/result_report.h"
#include "frontend/shared_flags.h"
#include "frontend/thinking_output.h"
#include "notation/move_text.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "search/principal_variation.h"
#include "search/score.h"
#include "search/search_driver.h"
#include "search/search_progress.h"
#include "search/skill.h"
#include "search/time_control.h"
#include "search/transposition_table.h"

namespace {

constexpr int BOOK_PAUSE_MS = 300;
constexpr int PONDER_START_PAUSE_MS = 100;
constexpr int MATED_SCORE_LIMIT = -MATE_RANGE;
// Replies in a row that resign: each scored as mated sooner than the one before, or each below the
// configured resign score.
constexpr int MATED_REPLIES_TO_RESIGN = 7;
constexpr int LOST_REPLIES_TO_RESIGN = 3;
// What recording a position answers when the game is drawn by repetition there.
constexpr int REPETITION_DRAW_COUNT = 3;

// The reply goes out unsearched (pondering took its time, or there is none to spend): its line is
// the rest of the last one, which begins with it. It is shown and published as the move's own, so
// that the thinking output and the game log do not end on the line of the move before.
void showReusedLine(Engine &engine) {
    const PonderState &p = engine.thread.ponder;
    SearchContext &ctx = *engine.thread.context;
    Move line[PV_LENGTH];
    {
        LockGuard guard(ctx.pv.lock);
        std::memcpy(ctx.pv.display, ctx.pv.principal, sizeof ctx.pv.display);
        std::memcpy(line, ctx.pv.principal, sizeof line);
    }
    ThinkingOutput output(engine.uciMode.load(), engine.postThinking, engine.game.castlingRooks);
    // The nodes are the ponder search's: so is the time they took.
    const uint32_t ponderMs = static_cast<uint32_t>(std::max<int64_t>(1, p.ponderTime));
    output.bestLine(SearchLine{ctx.bestScore.load(), ponderMs, std::max(1, p.ponderDepth - 1), searchNodes(ctx), line,
                               ScoreBound::EXACT});
}

int replyStatus(ResignState &r, const Game &g, const Configuration &config, const Reply &reply) {
    const int score = reply.score;
    if (reply.fromBook || score == NO_SCORE) return 0;
    if (r.gameNumber != g.gameNumber) r = ResignState{g.gameNumber};  // a new game counts anew
    int status = 0;
    if (score < MATED_SCORE_LIMIT) {
        r.resignCount = score < r.lastReplyScore ? r.resignCount + 1 : 0;
        if (r.resignCount == MATED_REPLIES_TO_RESIGN) status = MOVE_RESIGN;
    } else if (config.resignEnabled && score < config.resignScoreLimit.load()) {
        r.resignCount += 1;
        if (r.resignCount == LOST_REPLIES_TO_RESIGN) status = MOVE_RESIGN;
    } else {
        r.resignCount = 0;
    }
    r.lastReplyScore = score;
    return status;
}

// A book reply comes at once otherwise, which some interfaces dislike; a stop cuts the pause short.
void pauseBeforeBookReply(EngineThread &t) {
    t.wake.waitFor(BOOK_PAUSE_MS, [] { return stopRequested.load() != 0; });
}

// UCI allows no best move before "stop" in an infinite search, nor before "ponderhit" or "stop" in
// a ponder search, however early the search itself has ended.
void holdUciReply(EngineThread &t) {
    t.wake.wait([&t] { return stopRequested.load() != 0 || (!t.request.infinite && t.ponderPending.load() == 0); });
}

// The budgets that a ponder search held back start now. The search arms its timer a moment after
// it begins; a ponderhit that comes sooner waits for that rather than be overwritten by it.
void startHeldBudgetFromNow(const EngineThread &t, int64_t soft, int64_t hard) {
    TimeControl &time = t.context->time;
    time.timerStarted.wait([&] { return time.timerId.load() != 0 || t.searchEnded.load() != 0; });
    if (t.searchEnded.load() != 0) return;
    restartBudgets(time, soft, hard);
}

// The reply that the principal variation expects to the move, when it is legal after it.
Move legalPonderMove(const PonderState &p, const Game &g, Move move) {
    const Move reply = expectedReply(p, g);
    if (reply == NO_MOVE) return NO_MOVE;
    Position after = g.workPosition;
    MoveList replies;
    int status =
        g.sideToMove == WHITE ? makeAndGenerateBlack(replies, move, after) : makeAndGenerateWhite(replies, move, after);
    if ((status & ILLEGAL_MOVE) != 0) return NO_MOVE;
    return listContains(replies, reply) ? reply : NO_MOVE;
}

// The pongs held while the thread thought go out, and later pings are answered at once. Called
// under stopLock.
void releaseHeldPongs(EngineThread &t) {
    t.holdPongs = false;
    std::fputs(t.heldPongs.c_str(), stdout);
    t.heldPongs.clear();
}

// The reply takes place only when no stop has dropped the move; afterwards a dropping stop finds
// the move already given, as the interface has seen it.
template <typename Reply>
void giveReplyUnlessDropped(EngineThread &t, Reply reply) {
    LockGuard guard(t.stopLock);
    if (t.dropStoppedMove.load() != 0) return;
    t.replyGiven.store(1);
    reply();
    releaseHeldPongs(t);
    std::fflush(stdout);
}

void uciReply(Engine &engine, const std::optional<Reply> &reply) {
    if (!reply) {
        // No move to search: the side to move is mated or stalemated (or the set-up was refused).
        if (engine.game.resultState == GAME_CHECKMATE || engine.game.resultState == GAME_STALEMATE) {
            std::printf("info depth 0 score %s\n", engine.game.resultState == GAME_CHECKMATE ? "mate 0" : "cp 0");
            std::fflush(stdout);
        }
        holdUciReply(engine.thread);
        giveReplyUnlessDropped(engine.thread, [] { std::printf("bestmove 0000\n"); });
        return;
    }
    holdUciReply(engine.thread);
    giveReplyUnlessDropped(engine.thread, [&] {
        logMove(engine.log, engine.game, reply->move, engine.thread.context.get());
        const Move move = reply->move;
        char coord[8];
        formatMoveUci(move, coord, engine.game.castlingRooks);
        Move ponderMove = legalPonderMove(engine.thread.ponder, engine.game, move);
        if (ponderMove == NO_MOVE) {
            std::printf("bestmove %s\n", coord);
        } else {
            char ponderCoord[8];
            formatMoveUci(ponderMove, ponderCoord, engine.game.castlingRooks);
            std::printf("bestmove %s ponder %s\n", coord, ponderCoord);
        }
    });
}

void xboardReply(Engine &engine, const Reply &reply) {
    EngineThread &t = engine.thread;
    if (reply.fromBook && t.request.bookPause) pauseBeforeBookReply(t);
    giveReplyUnlessDropped(t, [&] {
        logMove(engine.log, engine.game, reply.move, engine.thread.context.get());
        const Move move = reply.move;
        int status;
        {
            LockGuard guard(t.gameLock);
            status = playMove(engine.game, move);
        }
        char coord[8];
        formatMoveCoord(move, coord, engine.game.castlingRooks);
        if (status != 0) {
            std::printf("move %s\n", coord);
            claimResult(engine, status, coord);
        } else {
            status = replyStatus(t.resign, engine.game, engine.config, reply);
            std::printf("move %s\n", coord);
            if (status == MOVE_RESIGN) reportResult(engine, status, coord);
        }
    });
}

// The thinking lines of a ponder search begin after the move it expects of the opponent; xboard
// reads them right only when told that move first.
void announcePonderMove(const Engine &engine, Move expected) {
    if (engine.uciMode.load()) return;
    char coord[8];
    formatMoveCoord(expected, coord, engine.game.castlingRooks);
    std::printf("Hint: %s\n", coord);
    std::fflush(stdout);
}

// xboard's pondering after the reply, unless a stop has come since the search ended. An interface
// that answers the move at once (a short clock, a book) stops the thread within the pause, and no
// ponder search is begun, announced and stopped for nothing.
void ponderAfterReply(Engine &engine) {
    engine.thread.wake.waitFor(PONDER_START_PAUSE_MS, [] { return stopRequested.load() != 0; });
    {
        LockGuard guard(engine.thread.stopLock);
        if (stopRequested.load()) return;
        engine.thread.context->stops.abort.exchange(0);
    }
    ponder(engine);
}

void engineMain(void *argument) {
    Engine &engine = *static_cast<Engine *>(argument);
    EngineThread &t = engine.thread;
    engineBusy.exchange(1);
    engine.book.random.seedWithTime();
    const std::optional<Reply> reply = think(engine);
    t.searchEnded.store(1);
    t.context->time.timerStarted.raise();
    if (!engine.analyzeMode.load()) {
        if (engine.uciMode.load()) {
            uciReply(engine, reply);
        } else if (reply) {
            xboardReply(engine, *reply);
            // On a node clock every node searched is the engine's own time, and the interface
            // charges the nodes of the last line shown, a ponder search's too: no pondering.
            if (engine.ponderEnabled.load() && t.replyGiven.load() != 0 && t.limits.nodeRate == 0 &&
                !engine.game.resultClaimed)
                ponderAfterReply(engine);
        }
    }
    {
        // No move came (dropped, or none to make): the pings still have their answer.
        LockGuard guard(t.stopLock);
        releaseHeldPongs(t);
        std::fflush(stdout);
    }
    engineBusy.exchange(0);
}

// What every search of the thread takes from the engine's settings.
void applyEngineSettings(const Engine &engine, SearchLimits &limits) {
    limits.analysis = engine.analyzeMode.load() != 0;
    limits.drawScore = engine.config.drawScore;
    limits.weights = &engine.weights;
    limits.multiPv = engine.uciMode.load() ? engine.multiPv : 1;
    limits.threads = engine.config.threads.load();
}

// The move of a lowered strength, one of the ranked lines, becomes the reply with its line as the
// principal variation, which the ponder move and the next search go on from.
void playSkillChoice(Engine &engine, const SkillLines &skillLines, const SkillPlan &plan, Random &random,
                     Reply &reply) {
    const std::vector<SkillLines::Line> &lines = skillLines.lines();
    if (lines.empty()) return;
    std::vector<int> scores;
    for (const SkillLines::Line &line : lines) scores.push_back(line.score);
    const SkillLines::Line &chosen = lines[static_cast<size_t>(chooseSkillScore(scores, plan.spreadCp, random))];
    if (!listContains(engine.game.legalMoves, chosen.moves[0])) return;
    reply.move = chosen.moves[0];
    publishLine(engine.thread.context->pv, chosen.moves);
    reply.score = chosen.score;
}

}  // namespace

void attachHelpers(Engine &engine) { engine.thread.context->helpers = &engine.thread.helpers; }

EngineThread::~EngineThread() {
    runner.join();
    if (context->helpers == &helpers) context->helpers = nullptr;
}

bool startEngineThread(Engine &engine, const ReplyRequest &reply) {
    // No thread runs here, though the last one may be returning: its request and state are set
    // once it has.
    EngineThread &t = engine.thread;
    t.runner.join();
    attachHelpers(engine);
    t.request = reply;
    t.ponderPending.store(reply.ponder ? 1 : 0);
    t.dropStoppedMove.store(0);
    t.replyGiven.store(0);
    t.searchEnded.store(0);
    // Only xboard's own moves keep their pongs back; an analysis answers at once.
    t.holdPongs = !engine.uciMode.load() && !engine.analyzeMode.load();
    t.heldPongs.clear();
    // Busy from here on, so that a stop read before the thread runs still finds the search.
    engineBusy.exchange(1);
    if (t.runner.start(engineMain, &engine, TORVANE_ENGINE_STACK)) return true;
    t.holdPongs = false;
    engineBusy.exchange(0);
    return false;
}

void stopAndWait(EngineThread &thread, StoppedMove stoppedMove) {
    if (!engineBusy.load()) return;
    {
        LockGuard guard(thread.stopLock);
        if (stoppedMove == StoppedMove::Drop) thread.dropStoppedMove.store(1);
        stopRequested.exchange(1);
        thread.context->stops.abort.exchange(1);
    }
    thread.wake.raise();
    thread.runner.join();
    stopRequested.store(0);
}

// Not tied to engineBusy: the thread may clear that between a caller's two looks.
bool engineReplyGiven(const EngineThread &thread) { return thread.replyGiven.load() != 0; }

bool holdPong(EngineThread &thread, const std::string &pong) {
    LockGuard guard(thread.stopLock);
    if (!thread.holdPongs) return false;
    thread.heldPongs += pong;
    return true;
}

void ponderHit(EngineThread &thread) {
    if (engineBusy.load() == 0 || thread.ponderPending.exchange(0) == 0) return;
    thread.wake.raise();
    startHeldBudgetFromNow(thread, thread.request.heldTarget, thread.request.heldLimit);
}

Move expectedReply(const PonderState &ponder, const Game &g) {
    return ponder.gameNumber == g.gameNumber ? ponder.expectedReply : NO_MOVE;
}

std::optional<Reply> think(Engine &engine) {
    Game &g = engine.game;
    PonderState &p = engine.thread.ponder;
    if (g.resultState != GAME_ON) return std::nullopt;
    SearchLimits searchLimits = engine.thread.limits;
    int depth = searchLimits.depth;
    // The game's legal moves in the order this search takes them; the game's own list stays as it is.
    MoveList rootMoves;
    std::memcpy(rootMoves, g.legalMoves, sizeof rootMoves);
    if (g.lastMovePlayed != NO_MOVE && g.lastMovePlayed == expectedReply(p, g)) {
        const Move reply = p.ponderReply;
        p.expectedReply = NO_MOVE;
        if (reply != NO_MOVE) {
            if (searchLimits.softBudget > p.ponderTime) {
                searchLimits.hardBudget -= p.ponderTime;
                searchLimits.softBudget -= p.ponderTime;
                searchLimits.previousScore = std::abs(p.ponderScore) < MATE_RANGE ? p.ponderScore : UNSET_SCORE;
                searchLimits.fresh = false;
                moveToFront(rootMoves, reply);
            } else if (listContains(g.legalMoves, reply)) {
                showReusedLine(engine);
                preparePonder(p, engine.thread.context->pv, g, p.ponderDepth);
                return Reply{reply};
            }
        }
    }
    copyRepetitionTable(engine.thread.context->repetitions.table(), g.repetitions->table());
    searchLimits.infinite = searchLimits.softBudget == UNLIMITED_BUDGET;
    // The book knows the standard game's positions only.
    searchLimits.bookAllowed = engine.config.useBook != 0 && !engine.game.castlingRooks.chess960;
    applyEngineSettings(engine, searchLimits);
    ThinkingOutput output(engine.uciMode.load(), engine.postThinking, engine.game.castlingRooks);
    // A lowered strength plays: an analysis, or a search that only a stop ends, shows the full one.
    const double skill = playingSkill(engine.config);
    const bool lowered = skill < SKILL_LEVEL_MAX && !searchLimits.analysis && !engine.thread.request.infinite;
    Random skillRandom;
    SkillLines skillLines(output);
    SkillPlan plan{};
    if (lowered) {
        seedSkillRandom(skillRandom, engine.config.skillSeed, g.workPosition);
        plan = skillPlan(skill, skillRandom);
        searchLimits.depth = std::min(searchLimits.depth, plan.depth);
        searchLimits.multiPv = std::max(searchLimits.multiPv, plan.lines);
    }
    Reply reply;
    // The book is not asked while analysing, in a search that only a stop ends, nor among chosen root
    // moves.
    if (searchLimits.bookAllowed && !searchLimits.analysis && !searchLimits.infinite &&
        searchLimits.searchMoves.empty() &&
        bookMoveAtRoot(engine.book, g, rootMoves, g.workPosition, engine.freeText)) {
        recordBookMove(*engine.thread.context, searchLimits, rootMoves, g.workPosition, output);
        reply.fromBook = true;
        reply.move = rootMoves[0].move;
    } else {
        SearchReporter &reporter = lowered ? static_cast<SearchReporter &>(skillLines) : output;
        const SearchResult result =
            searchBestMove(*engine.thread.context, searchLimits, g.sideToMove, g.workPosition, rootMoves, reporter);
        reply.move = result.best;
        reply.score = result.score;
        depth = result.depth;
        if (lowered) playSkillChoice(engine, skillLines, plan, skillRandom, reply);
    }
    preparePonder(p, engine.thread.context->pv, g, depth);
    return reply;
}

void preparePonder(PonderState &p, PrincipalVariation &pv, const Game &g, int depth) {
    p.gameNumber = g.gameNumber;
    p.ponderTime = 0;
    p.ponderReply = NO_MOVE;
    p.expectedReply = NO_MOVE;
    p.ponderScore = UNSET_SCORE;
    p.ponderDepth = depth - 1;
    if (pv.principal[0] != NO_MOVE && pv.principal[1] != NO_MOVE) {
        p.expectedReply = pv.principal[1];
        if (pv.principal[2] != NO_MOVE) p.ponderReply = pv.principal[2];
    }
    if (pv.principal[0] != NO_MOVE) {
        dropFirstPvMove(pv);
        if (pv.principal[0] != NO_MOVE) dropFirstPvMove(pv);
    }
}

Move ponder(Engine &engine) {
    const Game &g = engine.game;
    PonderState &p = engine.thread.ponder;
    if (g.resultState != GAME_ON) return NO_MOVE;
    // Its reply would be the full engine's, with none of the lowered strength's choice.
    if (playingSkill(engine.config) < SKILL_LEVEL_MAX && !engine.analyzeMode.load()) return NO_MOVE;
    const Move expected = expectedReply(p, g);
    if (expected == NO_MOVE) return p.ponderReply;
    Position local = g.workPosition;
    if (!listContains(g.legalMoves, expected)) return NO_MOVE;
    bool irreversible = local.pieceKind[local.board[moveFrom(expected)]] >= WHITE_PAWN ||
                        local.board[moveTo(expected)] != EMPTY || moveKind(expected) != MOVE_ORDINARY;
    MoveList replies;
    int generated = g.sideToMove == WHITE ? makeAndGenerateBlack(replies, expected, local)
                                          : makeAndGenerateWhite(replies, expected, local);
    if ((generated & (ILLEGAL_MOVE | MATED | STALEMATE)) != 0) return NO_MOVE;
    int side = g.sideToMove ^ 1;
    RepetitionTable searchRecord = engine.thread.context->repetitions.table();
    copyRepetitionTable(searchRecord, g.repetitions->table());
    int draw = recordPosition(searchRecord, side, irreversible, local);
    if (draw == REPETITION_DRAW_COUNT || draw == FIFTY_MOVE_PLIES) return NO_MOVE;
    // Only a stop ends it: no budget, node count or mate, only the go's depth.
    SearchLimits searchLimits;
    searchLimits.depth = engine.thread.limits.depth;
    searchLimits.infinite = true;
    applyEngineSettings(engine, searchLimits);
    if (p.ponderReply != NO_MOVE) {
        searchLimits.fresh = false;
        searchLimits.previousScore = std::abs(p.ponderScore) < MATE_RANGE ? p.ponderScore : UNSET_SCORE;
        moveToFront(replies, p.ponderReply);
    }
    announcePonderMove(engine, expected);
    uint32_t start = tickCount();
    ThinkingOutput output(engine.uciMode.load(), engine.postThinking, engine.game.castlingRooks);
    const SearchResult result = searchBestMove(*engine.thread.context, searchLimits, side, local, replies, output);
    p.ponderReply = result.best;
    p.ponderTime = tickCount() - start;
    p.ponderDepth = result.depth;
    p.ponderScore = result.listedScore;
    return p.ponderReply;
}
