// The thread that thinks for one reply, prints it, plays it, may resign, and ponders.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "board/game.h"
#include "platform/lock.h"
#include "platform/thread.h"
#include "platform/wake_signal.h"
#include "search/helper_pool.h"
#include "search/search_context.h"
#include "search/search_limits.h"
#include "search/time_control.h"

struct Engine;

// What a go asks of the thread beyond its limits.
struct ReplyRequest {
    // xboard with more than thirty seconds on the clock: a book reply waits a moment.
    bool bookPause = false;
    // UCI "go infinite": the best move waits for "stop", even when the search ends before.
    bool infinite = false;
    // UCI "go ponder": the search runs without a clock, and its move waits, until "ponderhit"
    // starts the held budgets (from the go line's clock fields) or "stop" asks for the move.
    bool ponder = false;
    int64_t heldTarget = 0;
    int64_t heldLimit = 0;
};

// What the last search expects of the game: the opponent's reply to its move (NO_MOVE for none), the
// answer prepared to that reply, and what a ponder search on it found. It holds for the game whose
// number it took; a take-back drops the expected reply.
struct PonderState {
    uint32_t gameNumber = 0;
    Move expectedReply{};
    Move ponderReply{};
    int64_t ponderTime = 0;  // milliseconds the last ponder search ran
    int ponderDepth = 0;
    int ponderScore = 0;
};

// The replies in a row scored as lost, counted over the game whose number it took.
struct ResignState {
    uint32_t gameNumber = 0;
    int resignCount = 0;
    int lastReplyScore = 0;
};

// The limits before any go: a batch search without "-t" has six seconds.
inline SearchLimits batchSearchLimits() {
    constexpr int64_t BATCH_SEARCH_MS = 6000;
    SearchLimits limits;
    limits.softBudget = limits.hardBudget = BATCH_SEARCH_MS;
    return limits;
}

// The engine thread, and what it keeps from one search to the next.
struct EngineThread {
    EngineThread() = default;
    EngineThread(const EngineThread &) = delete;
    EngineThread &operator=(const EngineThread &) = delete;
    // Waits for a thread still running, then takes its helpers back from the engine context.
    ~EngineThread();

    // Held by the thread while it plays its move on the game, and by readers of the game that do
    // not stop the thread (the board print).
    Lock gameLock;
    // Set by the go before the thread starts.
    SearchLimits limits = batchSearchLimits();
    ReplyRequest request;
    PonderState ponder;
    ResignState resign;

    // Makes the check of stopRequested before pondering and the clearing of the search's abort one step
    // as seen from stopAndWait, so that a stop cannot fall between them and be lost; likewise the
    // check for a dropped move and the giving of the reply.
    Lock stopLock;
    // A ponder search whose ponderhit has not come yet.
    std::atomic<int32_t> ponderPending{0};
    // The stop that ended the search wants its move dropped.
    std::atomic<int32_t> dropStoppedMove{0};
    std::atomic<int32_t> replyGiven{0};
    // The thread's search is over: nothing is left that a budget could end.
    std::atomic<int32_t> searchEnded{0};
    // xboard wants the pong to a ping that comes while the engine thinks about its own move after
    // that move: such pongs wait here until the reply is given or dropped. Both under stopLock.
    bool holdPongs = false;
    std::string heldPongs;
    // The thread's search context: one search at a time runs on it; the command loop reads its
    // figures while it runs. On the heap: its tables are large.
    const std::unique_ptr<SearchContext> context = std::make_unique<SearchContext>();
    // The helper searches of the thread's searches when more than one thread is configured.
    HelperPool helpers;
    // Raised after each change of stopRequested and ponderPending, for the thread's waits on them.
    WakeSignal wake;
    // The thread itself: a stop, the start of the next one and the destructor wait for it to return.
    JoinableThread runner;
};

// Hands the engine context the helpers of the Engine's thread; called while no search runs.
void attachHelpers(Engine &engine);

// Marks the engine busy and starts the thread with the request; false when no thread could be
// started.
bool startEngineThread(Engine &engine, const ReplyRequest &request = {});

// What becomes of the move of a search that a stop ends: "?", "quit" and UCI "stop" want it;
// the commands that take the move out of the engine's hands ("force", "new", "undo" ...) drop it,
// so that it is neither printed nor played.
enum class StoppedMove { Keep, Drop };
// Ends a running engine thread: raises the stop signals and waits until it has finished.
void stopAndWait(EngineThread &thread, StoppedMove stoppedMove = StoppedMove::Keep);

// True when the running (or last) thread has given its reply: all that is left of it is pondering
// or its end, which a new search may cut short.
bool engineReplyGiven(const EngineThread &thread);

// Keeps the pong for after the engine's move while the thread thinks about that move; false when
// it is to go out now.
bool holdPong(EngineThread &thread, const std::string &pong);

// UCI "ponderhit": the running ponder search becomes the timed search its go line asked for.
void ponderHit(EngineThread &thread);

// What the engine answers on its move: the move, its score from the mover's view (0 when it was not
// searched) and whether it came from the book, whose moves have no score that counts.
struct Reply {
    Move move = NO_MOVE;
    int score = 0;
    bool fromBook = false;
};

// The search for the game's side to move within the thread's limits; nothing when the game is over.
std::optional<Reply> think(Engine &engine);
// The reply the last search expects to its move, while the game is the one it was expected in;
// NO_MOVE for none.
Move expectedReply(const PonderState &ponder, const Game &g);
// Takes the expected reply and the prepared answer from the principal variation.
void preparePonder(PonderState &ponder, PrincipalVariation &pv, const Game &g, int depth);
// Searches the position after the expected reply until stopped; returns the answer found.
Move ponder(Engine &engine);
