// An engine over the xboard protocol, version 2: feature negotiation, force mode and setboard, the
// opponent's moves (usermove, SAN when asked), time and otim, ping and pong.
#pragma once

#include <map>
#include <string>

#include "engine_session.h"

class XboardSession : public EngineSession {
public:
    using EngineSession::EngineSession;

    SessionFailure newGame(const Arbiter &board, FaultCounts &faults, std::string &why) override;
    void requestMove(const Arbiter &board, const GameClock &own, const GameClock &other) override;
    void ownMovePlayed() override { ++knownPlies_; }
    void stopThinking() override;
    bool settle(int64_t deadlineMs) override;
    void gameOver(GameResult result, const std::string &reason) override;
    EngineEvent interpret(const std::string &line) override;

protected:
    SessionFailure handshake(FaultCounts &faults, std::string &why) override;
    bool silentStart() const override { return silent_; }

private:
    // Answers every feature of a line; true when it held done=0 or done=1 (then done says which).
    bool answerFeatures(const std::string &line, int &done);
    bool feature(const std::string &name, bool byDefault) const;
    // Whether the engine's feature variants lists the variant.
    bool offersVariant(const std::string &name) const;
    SessionFailure synchronise(FaultCounts &faults, std::string &why);
    void sendMove(const std::string &coordinate, const std::string &san);

    std::map<std::string, std::string> features_;
    bool forced_ = true;
    int knownPlies_ = 0;  // moves of the game the engine has been told or played
    int pingNumber_ = 0;
    bool silent_ = false;  // the last handshake heard no line at all
};
