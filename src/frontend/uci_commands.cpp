#include "frontend/uci_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "board/game.h"
#include "frontend/clock_settings.h"
#include "frontend/command_loop.h"
#include "frontend/engine_tables.h"
#include "frontend/engine_thread.h"
#include "frontend/time_allocation.h"
#include "frontend/uci_options.h"
#include "notation/fen.h"
#include "notation/move_text.h"
#include "platform/free_text.h"
#include "search/time_control.h"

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

// The FEN of a position line, from after "fen" to "moves" or the end; false when it was refused.
bool setUpFen(Engine &engine, const std::string &line, size_t fen, size_t moves) {
    size_t fenEnd = moves != std::string::npos && moves > fen ? moves : line.size();
    std::string text = fen + 4 <= fenEnd ? line.substr(fen + 4, fenEnd - fen - 4) : std::string();
    if (readFen(engine.game, text.c_str()) == 0) return true;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    refusePosition(engine, "fen " + text + " is not a legal position");
    return false;
}

// Plays the moves of a position line from at; the first one that is not a legal move refuses the line.
void playMoveList(Engine &engine, const std::string &line, size_t at) {
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        if (at >= line.size()) break;
        size_t tokenStart = at;
        std::string token = line.substr(at, 4);
        if (at + 4 < line.size() && std::isalpha(static_cast<unsigned char>(line[at + 4]))) token += line[at + 4];
        size_t blank = line.find(' ', tokenStart);
        std::string word = line.substr(tokenStart, blank == std::string::npos ? std::string::npos : blank - tokenStart);
        Move move = parseGameMove(token.data(), engine.game);
        if (move == NO_MOVE) {
            refusePosition(engine, "move " + word + " is not a move");
            return;
        }
        MoveStatus status = playMove(engine.game, move);
        if (status < 0 || status == MOVE_NEEDS_PROMOTION) {
            refusePosition(engine, "move " + word + " is not legal in its position");
            return;
        }
        if (blank == std::string::npos) break;
        at = blank;
    }
}

// One side's clock of a go line; the engine's own clock in the first go of a new game is also the
// game's base time.
void readSideClock(ClockSettings &clock, bool enginesSide, bool firstGoOfGame, long ms) {
    if (!enginesSide) {
        clock.opponentClock = clampClock(ms);
        return;
    }
    clock.engineClock = clampClock(ms);
    if (firstGoOfGame) clock.baseSeconds = clampBase(ms / 1000);
}

// The clocks, the increment and the moves to go of a go line; true when it holds any of them.
bool readClockFields(Engine &engine, const std::string &line) {
    ClockSettings &clock = engine.clock;
    const bool whiteToMove = engine.game.sideToMove == WHITE;
    bool clockField = false;
    long value = 0;
    clock.incrementMs = 0;
    if (valueAfter(line, "WTIME", value)) {
        clockField = true;
        readSideClock(clock, whiteToMove, engine.uciNewGame, value);
    }
    if (valueAfter(line, "BTIME", value)) {
        clockField = true;
        readSideClock(clock, !whiteToMove, engine.uciNewGame, value);
    }
    if (valueAfter(line, "WINC", value) || valueAfter(line, "BINC", value)) {
        clockField = true;
        clock.incrementMs = clampClock(value);
    }
    if (valueAfter(line, "MOVESTOGO", value)) {
        clockField = true;
        int64_t movesToGo = clampToInt32(value);
        // The time allocation counts the side's own moves, (currentPly + 1) / 2 of them.
        clock.movesPerControl = movesToGo == 0 ? 0 : clampToInt32(movesToGo + (engine.game.currentPly + 1) / 2);
    } else if (line.find("WTIME") != std::string::npos || line.find("BTIME") != std::string::npos) {
        clock.movesPerControl = 0;  // no moves to go: the clock is for the whole game
    }
    return clockField;
}

// The legal moves named after "SEARCHMOVES", up to the first word that is no move.
void readSearchMoves(const Game &game, const std::string &line, std::vector<Move> &moves) {
    size_t at = line.find("SEARCHMOVES");
    if (at == std::string::npos) return;
    std::istringstream words(line.substr(at + 11));
    std::string word;
    while (words >> word) {
        Move move = parseGameMove(word.data(), game);
        if (move == NO_MOVE) break;
        for (int i = 0; !isListEnd(game.legalMoves[i]); ++i) {
            const ScoredMove entry = game.legalMoves[i];
            // A promotion names its piece, and a castling its kind (a Chess960 king's step to its
            // castling square shares its squares); other moves are known by their squares.
            const bool byKind = isPromotion(entry.move) ||
                                (game.castlingRooks.chess960 && (isCastling(entry.move) || isCastling(move)));
            if (isMarkedIllegal(entry) || !sameSquares(entry.move, move) || (byKind && entry.move != move)) continue;
            moves.push_back(entry.move);
            break;
        }
    }
}

// "INFINITE", "MOVETIME", "DEPTH", "NODES" and "MATE" of a go line over the time allocation;
// clockField tells whether the line gave a clock.
void readSearchFields(const ClockSettings &clock, const std::string &line, bool clockField, SearchLimits &limits) {
    long value = 0;
    if (line.find("INFINITE") != std::string::npos) limits.softBudget = limits.hardBudget = UNLIMITED_BUDGET;
    bool moveTime = false, depth = false;
    if (valueAfter(line, "MOVETIME", value)) {
        // The interface's latency is paid out of the same time.
        moveTime = true;
        limits.softBudget = limits.hardBudget = fixedMoveBudget(clampClock(value), clock.moveOverheadMs);
    }
    if (valueAfter(line, "DEPTH", value)) {
        depth = true;
        limits.depth = clampToInt32(value);
    }
    if (valueAfter(line, "NODES", value) && value > 0) limits.nodes = static_cast<uint64_t>(value);
    if (valueAfter(line, "MATE", value) && value > 0) limits.mateMoves = clampToInt32(value);
    // A search bounded otherwise than by time has no clock unless the line gives one.
    if ((depth || limits.nodes > 0 || limits.mateMoves > 0) && !clockField && !moveTime)
        limits.softBudget = limits.hardBudget = UNLIMITED_BUDGET;
}

}  // namespace

void uciCommand(Engine &engine) {
    engine.uciMode.store(true);
    engine.freeText.setPrefix("info string ");
    engine.postThinking.store(true);
    // What the start-up had to say (the tablebase set-up) comes now, in the form UCI allows.
    engine.freeText.release();
    std::printf("id name %s\nid author Ferrant\n", ENGINE_NAME);
    printUciOptions(engine);
    std::printf("uciok\n");
    std::fflush(stdout);
}

void positionCommand(Engine &engine, const std::string &line) {
    // The engine thread has ended before the game is reset or goes on with further moves.
    stopAndWait(engine.thread);
    size_t start = line.find("startpos");
    size_t fen = line.find("fen");
    size_t moves = line.find("moves");
    if (start != std::string::npos || fen != std::string::npos || moves == std::string::npos) {
        resetGame(engine);
        engine.uciPositionRefused = false;
    }
    if (start == std::string::npos && fen != std::string::npos && !setUpFen(engine, line, fen, moves)) return;
    if (moves != std::string::npos) playMoveList(engine, line, moves + 5);
}

void uciNewGameCommand(Engine &engine) {
    stopAndWait(engine.thread);
    clearTables(engine.tables);
    engine.uciNewGame = true;
}

void ponderHitCommand(Engine &engine) { ponderHit(engine.thread); }

SearchLimits readUciGo(Engine &engine, const std::string &line, ReplyRequest &request) {
    const bool clockField = readClockFields(engine, line);
    engine.uciNewGame = false;
    SearchLimits limits;
    allocateTime(engine.clock, engine.game.currentPly, engine.analyzeMode.load(), limits);
    readSearchFields(engine.clock, line, clockField, limits);
    readSearchMoves(engine.game, line, limits.searchMoves);
    request.infinite = line.find("INFINITE") != std::string::npos;
    if (line.find("PONDER") != std::string::npos) {
        request.ponder = true;
        request.heldTarget = limits.softBudget;
        request.heldLimit = limits.hardBudget;
        limits.softBudget = limits.hardBudget = UNLIMITED_BUDGET;
    }
    return limits;
}
