#include "frontend/command_loop.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "board/game.h"
#include "frontend/clock_settings.h"
#include "frontend/configuration.h"
#include "frontend/engine_thread.h"
#include "frontend/free_text.h"
#include "frontend/game_log.h"
#include "frontend/go_command.h"
#include "frontend/result_report.h"
#include "frontend/shared_flags.h"
#include "frontend/uci_commands.h"
#include "frontend/uci_options.h"
#include "frontend/xboard_commands.h"
#include "notation/board_print.h"
#include "notation/edit_mode.h"
#include "notation/fen.h"
#include "notation/game_file.h"
#include "notation/line_input.h"
#include "notation/move_text.h"
#include "search/ordering_tables.h"
#include "search/thinking_output.h"
#include "search/transposition_table.h"
#include "tablebase/tablebase_glue.h"

namespace {

void printReply(const std::string &reply) {
    std::fputs(reply.c_str(), stdout);
    std::fflush(stdout);
}

bool startsWithAnyCase(const std::string &line, const char *word) {
    size_t n = std::strlen(word);
    return line.size() >= n && strncasecmp(line.c_str(), word, n) == 0;
}

// A command word is a whole word: the line holds it alone or followed by a blank ("TIME 100",
// never "TIMEX"). A word written with its blank ("PARTIE ") needs only the prefix.
bool isCommandIn(const std::string &line, const char *word, bool anyCase) {
    size_t n = std::strlen(word);
    if (line.size() < n) return false;
    if (anyCase ? strncasecmp(line.c_str(), word, n) != 0 : line.compare(0, n, word) != 0) return false;
    return line.size() == n || line[n] == ' ' || word[n - 1] == ' ';
}

bool isCommand(const std::string &line, const char *word) { return isCommandIn(line, word, false); }
bool isCommandAnyCase(const std::string &line, const char *word) { return isCommandIn(line, word, true); }

void upperCasePrefix(std::string &line, size_t count) {
    for (size_t i = 0; i < count && i < line.size(); ++i)
        line[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
}

void dispatchGo(Engine &engine, bool &keepRunning) {
    std::string go = "GO";
    keepRunning = dispatchLine(engine, go);
}

// A take-back of the engine's game: the reply the engine expected no longer follows.
int takeBackMove(Engine &engine) {
    int result = takeBack(engine.game);
    if (result == 0) engine.thread.ponder.expectedReply = 0;
    return result;
}

void newCommand(Engine &engine) {
    engine.forceMode = false;
    newGame(engine.game);
    refreshLegalMoves(engine.game);
    clearTranspositionTable();
    clearPawnHashTable();
    clearOrderingTables();
    engine.clock.fixedMoveMs = 0;
    engine.clock.fixedDepth = 0;
    writeLogHeader(engine.log);
}

void memoryCommand(Configuration &config, const std::string &line) {
    long megabytes = clampValue(std::strtol(line.c_str() + 6, nullptr, 10), INT32_MIN, MAX_TABLE_MEGABYTES);
    long cacheMegabytes = megabytes / 32 < 4 ? 4 : megabytes / 32;
    config.tablebaseCacheBytes = cacheMegabytes * int64_t{1048576};
    resizeTableMegabytes(megabytes);
}

void egtpathCommand(Configuration &config, const std::string &line) {
    size_t first = line.find(' ');
    if (first == std::string::npos) return;
    size_t second = line.find(' ', first + 1);
    if (second == std::string::npos) return;
    std::string type = line.substr(first + 1, second - first - 1);
    // Both table formats xboard may name lead to the one probing kit.
    if (type.size() < 7) return;
    if (strncasecmp(type.c_str(), "NALIMOV", 7) != 0 && strncasecmp(type.c_str(), "GAVIOTA", 7) != 0) return;
    config.tablebasePath = line.substr(second + 1);
    tbRelease();
    tbInit(config.tablebasePath, config.tablebaseCacheBytes);
}

bool moveCommand(Engine &engine, std::string &line) {
    std::string text = line;
    int side;
    {
        // The engine thread may be playing its own move right now.
        LockGuard guard(engine.thread.gameLock);
        side = engine.game.sideToMove;
    }
    Move move = parseMoveText(text.data(), side);
    if (move == 0) {
        printFreeTextf("Error (unknown command): %s", line.c_str());
        return true;
    }
    stopAndWait(engine.thread);
    logMove(engine.log, engine.game, move, false);
    int status = playMove(engine.game, move);
    if (status != 0) {
        reportResult(engine, status, line.c_str());
        if (status < MOVE_REPETITION) return true;
    }
    bool keepRunning = true;
    if (!engine.forceMode) dispatchGo(engine, keepRunning);
    return keepRunning;
}

}  // namespace

void resizeTableMegabytes(long megabytes) {
    // The table caps itself at what the machine holds; this only keeps the byte count in range.
    allocateTables(int64_t{clampValue(megabytes, 0, MAX_TABLE_MEGABYTES)} * 1048576);
}

void applyCaseStep(std::string &line) {
    if (startsWithAnyCase(line, "SETBOARD")) {
        upperCasePrefix(line, 8);
    } else if (startsWithAnyCase(line, "EGTPATH")) {
        upperCasePrefix(line, 7);
    } else if (startsWithAnyCase(line, "POSITION")) {
        line.replace(0, 8, "position");
    } else if (startsWithAnyCase(line, "PARTIE ")) {
        upperCasePrefix(line, 7);  // the file name keeps its case
    } else if (startsWithAnyCase(line, "SETOPTION")) {
        upperCasePrefix(line, 9);  // a path or file name as the value keeps its case
    } else {
        upperCasePrefix(line, line.size());
    }
}

bool dispatchLine(Engine &engine, std::string &line) {
    bool keepRunning = true;
    const bool uci = engine.uciMode.load();
    if (isCommand(line, "GO")) {
        goCommand(engine, line);
    } else if (line == "FORCE") {
        stopAndWait(engine.thread, StoppedMove::Drop);
        engine.forceMode = true;
    } else if (line == "?") {
        stopAndWait(engine.thread);
    } else if (line == "UNDO") {
        stopAndWait(engine.thread, StoppedMove::Drop);
        if (takeBackMove(engine) != 0) {
            printFreeText("Error (command not legal now): undo");
        } else if (engine.analyzeMode.load()) {
            dispatchGo(engine, keepRunning);
        }
    } else if (line == "REMOVE") {
        stopAndWait(engine.thread, StoppedMove::Drop);
        takeBackMove(engine);
        if (takeBackMove(engine) != 0) printFreeText("Error (command not legal now): remove");
    } else if (isCommand(line, "LEVEL")) {
        engine.clock.fixedMoveMs = 0;
        if (readLevelCommand(engine.clock, line.c_str() + 5) != 0) printFreeText("Error (command not legal)");
    } else if (isCommand(line, "TIME")) {
        readClockCommand(engine.clock.engineClock, line.c_str() + 4);
    } else if (isCommand(line, "OTIM")) {
        readClockCommand(engine.clock.opponentClock, line.c_str() + 4);
    } else if (line == "EXIT") {
        // Outside analysis there is nothing to leave, and a search of the engine's move goes on.
        if (engine.analyzeMode.load()) {
            stopAndWait(engine.thread);
            engine.analyzeMode.store(false);
        }
    } else if (line == "WHITE" || line == "BLACK") {
    } else if (line == ".") {
        printStat01();
    } else if (line == "POST" || line == "NOPOST") {
        postThinking.exchange(line == "POST" ? 1 : 0);
    } else if (line == "HARD" || line == "EASY") {
        engine.ponderEnabled.store(line == "HARD");
    } else if (line == "QUIT") {
        stopAndWait(engine.thread);
        closeGameLog(engine.log);
        return false;
    } else if (line == "NEW") {
        stopAndWait(engine.thread, StoppedMove::Drop);
        newCommand(engine);
        if (engine.analyzeMode.load()) dispatchGo(engine, keepRunning);
    } else if (line == "ANALYZE") {
        stopAndWait(engine.thread);
        engine.analyzeMode.store(true);
        dispatchGo(engine, keepRunning);
    } else if (line == "EDIT") {
        stopAndWait(engine.thread, StoppedMove::Drop);
        editPosition(engine.game, engine.game.sideToMove, stdin);
        if (engine.analyzeMode.load()) dispatchGo(engine, keepRunning);
    } else if (isCommand(line, "SETBOARD")) {
        stopAndWait(engine.thread, StoppedMove::Drop);
        int result = readFen(engine.game, line.c_str() + 8);
        if (result < 0 || (result & 0x8000) != 0) {
            // The xboard form asks the interface to show it; UCI has only its text line.
            if (uci) printFreeText("Illegal position");
            else std::puts("tellusererror Illegal position");
            std::fflush(stdout);
        }
        if (engine.analyzeMode.load()) dispatchGo(engine, keepRunning);
    } else if (line == "PRINT") {
        LockGuard guard(engine.thread.gameLock);
        printBoard(engine.game);
    } else if (isCommand(line, "PARTIE ")) {
        stopAndWait(engine.thread);
        loadGameFile(engine.game, line.c_str() + 7);
    } else if (isCommand(line, "XBOARD") || isCommand(line, "RESET")) {
    } else if (isCommand(line, "PROTOVER 2")) {
        protoverCommand(engine.config);
    } else if (isCommand(line, "NAME") || isCommand(line, "ACCEPTED") || isCommand(line, "REJECTED") ||
               isCommand(line, "RATING") || isCommand(line, "ICS") || line == "COMPUTER" || line == "RANDOM" ||
               line == "DRAW") {
        // What the interface tells of the opponent and the setting changes nothing here; a draw
        // offer is declined by saying nothing. Interfaces answer every feature of the handshake,
        // the ones they do not know (RESIGN, USE_BOOK) with "rejected": that is their reply, not a
        // command to refuse.
    } else if (line == "HINT") {
        hintCommand(engine);
    } else if (line == "BK") {
        bookCommand(engine);
    } else if (isCommand(line, "RESULT")) {
        stopAndWait(engine.thread, StoppedMove::Drop);
        size_t blank = line.find(' ');
        if (blank != std::string::npos) logResultText(engine.log, line.c_str() + blank + 1);
    } else if (isCommand(line, "PING")) {
        printReply("pong" + line.substr(4) + "\n");
    } else if (isCommand(line, "MEMORY")) {
        stopAndWait(engine.thread);
        memoryCommand(engine.config, line);
    } else if (isCommandAnyCase(line, "EGTPATH")) {
        stopAndWait(engine.thread);
        egtpathCommand(engine.config, line);
    } else if (isCommandAnyCase(line, "option")) {
        optionCommand(engine, line);
    } else if (line == "UCI") {
        uciCommand(engine);
    } else if (uci && line == "ISREADY") {
        printReply("readyok\n");
    } else if (uci && isCommand(line, "position")) {
        positionCommand(engine, line);
    } else if (uci && line == "STOP") {
        stopAndWait(engine.thread);
    } else if (uci && line == "PONDERHIT") {
        ponderHitCommand(engine);
    } else if (uci && isCommandAnyCase(line, "SETOPTION")) {
        setOptionCommand(engine, line);
    } else if (isCommand(line, "UCINEWGAME")) {
        uciNewGameCommand(engine);
    } else if (isCommand(line, "ST ")) {
        readMoveTimeCommand(engine.clock, line.c_str() + 3);
    } else if (isCommand(line, "SD ")) {
        engine.clock.fixedDepth = clampToInt32(std::strtol(line.c_str() + 3, nullptr, 10));
    } else {
        keepRunning = moveCommand(engine, line);
    }
    return keepRunning;
}

void runCommandLoop(Engine &engine) {
    std::string line;
    for (;;) {
        if (!readLine(stdin, line)) {
            if (std::ferror(stdin) && !std::feof(stdin)) {
                std::clearerr(stdin);
                continue;
            }
            line = "QUIT";  // the end of input ends the program as "quit" does
        } else {
            applyCaseStep(line);
        }
        // The start-up's text waits for the first command: "uci" prints it as UCI wants it.
        if (line != "UCI") releaseFreeText();
        if (!dispatchLine(engine, line)) return;
    }
}
