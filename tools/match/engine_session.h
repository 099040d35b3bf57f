// One engine process and its protocol: the handshake, the set-up of each game, the requests for
// moves and the reading of its replies as events. The UCI and xboard sessions fill in the protocol.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "arbiter.h"
#include "child_process.h"
#include "engine_spec.h"
#include "protocol_log.h"
#include "time_control.h"

// What a line of the engine means to the game.
struct EngineEvent {
    enum Kind { NOTHING, MOVE, RESIGN, CLAIM, DRAW_OFFER, REJECTED, INFO, ERROR_REPLY, UNKNOWN, ENDED };
    Kind kind = NOTHING;
    std::string text;  // the move, the claim's reason, the rejected move, the line
    GameResult claim = GameResult::NONE;
};

// The last score an engine reported while thinking, from its own side.
struct SearchReport {
    bool hasScore = false;
    int centipawns = 0;
    int mateMoves = 0;  // > 0 mates, < 0 is mated, 0 none
    int depth = 0;
    // For the adjudication: centipawns with mates beyond any material score.
    int adjudicationScore() const {
        if (mateMoves > 0) return 100000 - mateMoves;
        if (mateMoves < 0) return -100000 - mateMoves;
        return centipawns;
    }
    // "+0.31", "-M5" as cutechess writes them.
    std::string text() const;
};

// How the runner measures its own delay: how late poll returns after its timeout.
struct RunnerLoad {
    int64_t maxWakeDelayMs = 0;
    int64_t wakeUps = 0;
};

// Why a session could not be used; the fault it counts as.
enum class SessionFailure { NONE, CRASH, STALL, PROTOCOL };

class EngineSession {
public:
    EngineSession(const EngineSpec &spec, const Timeouts &timeouts, RunnerLoad &load);
    virtual ~EngineSession();
    EngineSession(const EngineSession &) = delete;
    EngineSession &operator=(const EngineSession &) = delete;

    const EngineSpec &spec() const { return spec_; }
    void setLog(ProtocolLog *log) { log_ = log; }
    ProtocolLog *log() { return log_; }

    // Starts the process and shakes hands when it is not running; the faults of a failure, and the
    // protocol errors of a handshake that ended without its end (the engine is used all the same),
    // go to faults.
    SessionFailure ensureRunning(FaultCounts &faults, std::string &why);
    bool running() const { return process_.started(); }
    // Running, with its output still open.
    bool alive() { return process_.started() && !outputEnded_ && !process_.exited(); }
    // Ends the process (quit, then kill).
    void shutDown();
    void kill();

    // Sets up a new game of the board's start position and moves; true when synchronised.
    virtual SessionFailure newGame(const Arbiter &board, FaultCounts &faults, std::string &why) = 0;
    // Asks for a move of the side to move; the clocks are the mover's and the other side's.
    virtual void requestMove(const Arbiter &board, const GameClock &own, const GameClock &other) = 0;
    // The engine's own move was accepted: it now knows the position after it.
    virtual void ownMovePlayed() = 0;
    // Stops a search in progress.
    virtual void stopThinking() = 0;
    // Waits until the engine has confirmed that it stopped (a stopped search's move, a pong) and
    // drops what came before; false when it did not by the deadline.
    virtual bool settle(int64_t deadlineMs) = 0;
    virtual void gameOver(GameResult result, const std::string &reason) = 0;
    // Reads one line into an event; the search report is updated by INFO lines.
    virtual EngineEvent interpret(const std::string &line) = 0;
    bool awaitingMove() const { return awaitingMove_; }
    void moveArrived() { awaitingMove_ = false; }
    const SearchReport &report() const { return report_; }
    void clearReport() { report_ = SearchReport(); }

    // Waits for the next line of any of the sessions until the deadline (monotonic ms); the index
    // of the session it came from, or -1 at the deadline. A session whose process has ended gives an
    // ENDED event once its output is read.
    static int waitForEvent(const std::vector<EngineSession *> &sessions, int64_t deadlineMs, EngineEvent &event);
    // The next event of this session alone, or false at the deadline.
    bool nextEvent(int64_t deadlineMs, EngineEvent &event);

    std::string exitDescription();

protected:
    virtual SessionFailure handshake(FaultCounts &faults, std::string &why) = 0;
    // True when the last handshake heard nothing at all from the engine: it is started again.
    virtual bool silentStart() const { return false; }
    void send(const std::string &line);
    void note(const std::string &text);
    // A line of the engine's output, waiting for its deadline; false at the deadline or when the
    // process has ended (ended then says so).
    bool nextLine(int64_t deadlineMs, std::string &line, bool &ended);
    // The next line while the runner waits for `awaited` (given limitMs for it): NONE with the line,
    // or the crash or stall of an engine that gave none, counted and explained in why.
    SessionFailure lineAwaiting(int64_t deadlineMs, const std::string &awaited, int limitMs, std::string &line,
                                FaultCounts &faults, std::string &why);

    EngineSpec spec_;
    Timeouts timeouts_;
    RunnerLoad &load_;
    ChildProcess process_;
    ProtocolLog *log_ = nullptr;
    std::deque<std::string> lines_;
    bool outputEnded_ = false;
    bool endReported_ = false;
    bool awaitingMove_ = false;
    SearchReport report_;

private:
    // Reads what the process has written; false once its output has ended.
    void readAvailable();
    static void pollSessions(const std::vector<EngineSession *> &sessions, int timeoutMs, RunnerLoad &load);
};

std::unique_ptr<EngineSession> makeSession(const EngineSpec &spec, const Timeouts &timeouts, RunnerLoad &load);

// Words of a line, split at blanks.
std::vector<std::string> splitWords(const std::string &line);
