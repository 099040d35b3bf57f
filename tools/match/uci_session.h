// An engine over UCI: uci/uciok, setoption, isready/readyok, position and go, bestmove.
#pragma once

#include <set>

#include "engine_session.h"

// Drives a UCI engine through the EngineSession interface. Calls the protocol has no message for
// have empty bodies here.
class UciSession : public EngineSession {
public:
    using EngineSession::EngineSession;

    SessionFailure newGame(const Arbiter &board, FaultCounts &faults, std::string &why) override;
    void requestMove(const Arbiter &board, const GameClock &own, const GameClock &other) override;
    // The position command of UCI states the game afresh, so an engine's own move needs no ply
    // count here.
    void ownMovePlayed() override {}
    void stopThinking() override;
    bool settle(int64_t deadlineMs) override;
    // UCI has no command that tells an engine the result.
    void gameOver(GameResult, const std::string &) override {}
    EngineEvent interpret(const std::string &line) override;

protected:
    SessionFailure handshake(FaultCounts &faults, std::string &why) override;

private:
    SessionFailure synchronise(FaultCounts &faults, std::string &why);
    void setOption(const std::string &name, const std::string &value, FaultCounts &faults);

    std::set<std::string> options_;
};
