#include "frontend/uci_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "board/game.h"
#include "frontend/clock_settings.h"
#include "frontend/command_loop.h"
#include "frontend/engine_thread.h"
#include "frontend/shared_flags.h"
#include "notation/fen.h"
#include "notation/move_text.h"
#include "search/ordering_tables.h"
#include "search/time_control.h"
#include "search/transposition_table.h"

namespace {

// The integer right after the keyword, or nothing when the line does not hold the keyword.
bool valueAfter(const std::string &line, const char *keyword, long &value) {
    size_t at = line.find(keyword);
    if (at == std::string::npos) return false;
    value = std::strtol(line.c_str() + at + std::strlen(keyword), nullptr, 10);
    return true;
}

// Nothing of a refused line stays: the game is a new one, which no go searches.
void refusePosition(Engine &engine, const std::string &what) {
    newGame(engine.game);
    refreshLegalMoves(engine.game);
    engine.uciPositionRefused = true;
    std::printf("info string position refused: %s\n", what.c_str());
    std::fflush(stdout);
}

void resetGame(Engine &engine) {
    stopAndWait(engine.thread);
    engine.forceMode = false;
    newGame(engine.game);
    refreshLegalMoves(engine.game);
}

}  // namespace

void uciCommand(Engine &engine) {
    engine.uciMode.store(true);
    postThinking.store(1);
    std::printf("id name %s\nid author Ferrant\n", ENGINE_NAME);
    std::printf("option name Hash type spin default 120 min 30 max 1000\n");
    // The interface ponders through "go ponder" and "ponderhit"; the option only tells it may.
    std::printf("option name Ponder type check default false\nuciok\n");
    std::fflush(stdout);
}

void positionCommand(Engine &engine, const std::string &line) {
    size_t start = line.find("startpos");
    size_t fen = line.find("fen");
    size_t moves = line.find("moves");
    if (start != std::string::npos || fen != std::string::npos || moves == std::string::npos) {
        resetGame(engine);
        engine.uciPositionRefused = false;
    } else {
        stopAndWait(engine.thread);  // moves alone go on from the game as it stands
    }
    if (start == std::string::npos && fen != std::string::npos) {
        size_t fenEnd = moves != std::string::npos && moves > fen ? moves : line.size();
        std::string text = fen + 4 <= fenEnd ? line.substr(fen + 4, fenEnd - fen - 4) : std::string();
        if (readFen(engine.game, text.c_str()) != 0) {
            while (!text.empty() && text.back() == ' ') text.pop_back();
            refusePosition(engine, "fen " + text + " is not a legal position");
            return;
        }
    }
    if (moves == std::string::npos) return;
    size_t at = moves + 5;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        if (at >= line.size()) break;
        size_t tokenStart = at;
        std::string token = line.substr(at, 4);
        if (at + 4 < line.size() && std::isalpha(static_cast<unsigned char>(line[at + 4])))
            token += line[at + 4];
        size_t blank = line.find(' ', tokenStart);
        std::string word = line.substr(tokenStart, blank == std::string::npos ? std::string::npos : blank - tokenStart);
        Move move = parseMoveText(token.data(), engine.game.sideToMove);
        if (move == 0) {
            refusePosition(engine, "move " + word + " is not a move");
            return;
        }
        int status = playMove(engine.game, move);
        if (status < 0 || status == MOVE_NEEDS_PROMOTION) {
            refusePosition(engine, "move " + word + " is not legal in its position");
            return;
        }
        if (blank == std::string::npos) break;
        at = blank;
    }
}

void setOptionCommand(Engine &engine, const std::string &line) {
    stopAndWait(engine.thread);
    static const char prefix[] = "setoption name Hash value";
    if (strncasecmp(line.c_str(), prefix, sizeof prefix - 1) != 0) return;
    long megabytes = std::strtol(line.c_str() + sizeof prefix - 1, nullptr, 10);
    resizeTableMegabytes(megabytes);
}

void uciNewGameCommand(Engine &engine) {
    stopAndWait(engine.thread);
    clearTranspositionTable();
    clearPawnHashTable();
    clearOrderingTables();
    engine.uciNewGame = true;
}

void ponderHitCommand(Engine &engine) { ponderHit(engine.thread); }

UciSearchLimits readUciClock(Engine &engine, const std::string &line) {
    const Game &g = engine.game;
    ClockSettings &clock = engine.clock;
    UciSearchLimits limits;
    long value = 0;
    clock.incrementMs = 0;
    bool whiteToMove = g.sideToMove == WHITE;
    if (valueAfter(line, "WTIME", value)) {
        limits.clockField = true;
        if (whiteToMove) {
            clock.engineClock = clampClock(value);
            if (engine.uciNewGame) clock.baseSeconds = clampBase(value / 1000);
        } else {
            clock.opponentClock = clampClock(value);
        }
    }
    if (valueAfter(line, "BTIME", value)) {
        limits.clockField = true;
        if (!whiteToMove) {
            clock.engineClock = clampClock(value);
            if (engine.uciNewGame) clock.baseSeconds = clampBase(value / 1000);
        } else {
            clock.opponentClock = clampClock(value);
        }
    }
    if (valueAfter(line, "WINC", value) || valueAfter(line, "BINC", value)) {
        limits.clockField = true;
        clock.incrementMs = clampClock(value);
    }
    if (valueAfter(line, "MOVESTOGO", value)) {
        limits.clockField = true;
        int64_t movesToGo = clampToInt32(value);
        // The time allocation counts the side's own moves, (currentPly + 1) / 2 of them.
        clock.movesPerControl = movesToGo == 0 ? 0 : clampToInt32(movesToGo + (g.currentPly + 1) / 2);
    } else if (line.find("WTIME") != std::string::npos || line.find("BTIME") != std::string::npos) {
        clock.movesPerControl = 0;  // no moves to go: the clock is for the whole game
    }
    engine.uciNewGame = false;
    limits.infinite = line.find("INFINITE") != std::string::npos;
    limits.ponder = line.find("PONDER") != std::string::npos;
    if (valueAfter(line, "MOVETIME", value)) {
        // The interface's latency is paid out of the same time.
        limits.hasMoveTime = true;
        limits.moveTimeMs = std::max<int64_t>(clampClock(value) - clock.moveOverheadMs, 1);
    }
    if (valueAfter(line, "DEPTH", value)) {
        limits.hasDepth = true;
        limits.depth = clampToInt32(value);
    }
    return limits;
}

void applyUciSearchLimits(GoLimits &goLimits, const UciSearchLimits &limits) {
    if (limits.infinite) goLimits.moveTimeTarget = goLimits.moveTimeLimit = UNLIMITED_BUDGET;
    if (limits.hasMoveTime) goLimits.moveTimeTarget = goLimits.moveTimeLimit = limits.moveTimeMs;
    if (limits.hasDepth) {
        goLimits.depthLimit = limits.depth;
        if (!limits.clockField && !limits.hasMoveTime)
            goLimits.moveTimeTarget = goLimits.moveTimeLimit = UNLIMITED_BUDGET;
    }
}
