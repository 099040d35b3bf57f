// How an engine is started and set up, and the runner's limits for waiting on it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "time_control.h"

enum class Protocol { UCI, XBOARD };

struct EngineSpec {
    std::string name;
    std::string command;
    std::string dir;
    Protocol protocol = Protocol::UCI;
    std::vector<std::pair<std::string, std::string>> options;  // option.NAME=VALUE, in order
    std::vector<std::string> initLines;                        // raw lines after the handshake
    int hashMb = 0;                                            // 0: the engine's own
    int threads = 0;
    long nps = 0;           // xboard "nps" when the engine offers it
    bool restart = false;   // a fresh process for every game
    bool chess960 = false;  // the match's variant: Chess960 (UCI_Chess960, xboard "variant fischerandom")
    TimeControl tc;
};

struct Timeouts {
    int handshakeMs = 10000;  // uciok, or done=1 after done=0
    int featureMs = 2000;     // the first feature line's done=0, or version-1 defaults
    int syncMs = 10000;       // readyok, pong
    int graceMs = 1000;       // a late move after the clock ran out, bestmove after stop
    int stallMs = 60000;      // a reply under a depth or node limit
    int marginMs = 50;        // overstep of the clock allowed before a loss on time
};

// The runner's faults of an engine, counted per game and summed over the match.
struct FaultCounts {
    int timeLosses = 0, illegalMoves = 0, crashes = 0, stalls = 0, falseClaims = 0, rejectedMoves = 0,
        protocolErrors = 0;
    int warnings = 0;  // lines the runner could not use, Error replies, moves out of turn

    int total() const {
        return timeLosses + illegalMoves + crashes + stalls + falseClaims + rejectedMoves + protocolErrors;
    }
    void add(const FaultCounts &o) {
        timeLosses += o.timeLosses;
        illegalMoves += o.illegalMoves;
        crashes += o.crashes;
        stalls += o.stalls;
        falseClaims += o.falseClaims;
        rejectedMoves += o.rejectedMoves;
        protocolErrors += o.protocolErrors;
        warnings += o.warnings;
    }
};
