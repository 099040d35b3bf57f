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
#include "frontend/game_log.h"
#include "frontend/go_command.h"
#include "frontend/result_report.h"
#include "frontend/shared_flags.h"
#include "frontend/thinking_output.h"
#include "frontend/uci_commands.h"
#include "frontend/uci_options.h"
#include "frontend/xboard_commands.h"
#include "notation/board_print.h"
#include "notation/edit_mode.h"
#include "notation/fen.h"
#include "notation/game_file.h"
#include "notation/line_input.h"
#include "notation/move_text.h"
#include "platform/free_text.h"
#include "search/transposition_table.h"
#include "tablebase/tablebase_glue.h"

namespace {

bool forceMode = false;
std::string replyLine;

void flushReply() {
    if (!replyLine.empty()) {
        std::fputs(replyLine.c_str(), stdout);
        replyLine.clear();
    }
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

void dispatchGo(bool &keepRunning) {
    std::string go = "GO";
    keepRunning = dispatchLine(go);
}

void newCommand() {
    forceMode = false;
    newGame(game);
    refreshLegalMoves(game);
    clearTranspositionTable();
    clearPawnHashTable();
    clockSettings.fixedMoveMs = 0;
    clockSettings.fixedDepth = 0;
    writeLogHeader();
}

void memoryCommand(const std::string &line) {
    long megabytes = clampValue(std::strtol(line.c_str() + 6, nullptr, 10), INT32_MIN, MAX_TABLE_MEGABYTES);
    long cacheMegabytes = megabytes / 32 < 4 ? 4 : megabytes / 32;
    tablebaseCacheBytes = cacheMegabytes * int64_t{1048576};
    resizeTableMegabytes(megabytes);
}

void egtpathCommand(const std::string &line) {
    size_t first = line.find(' ');
    if (first == std::string::npos) return;
    size_t second = line.find(' ', first + 1);
    if (second == std::string::npos) return;
    std::string type = line.substr(first + 1, second - first - 1);
    // Both table formats xboard may name lead to the one probing kit.
    if (type.size() < 7) return;
    if (strncasecmp(type.c_str(), "NALIMOV", 7) != 0 && strncasecmp(type.c_str(), "GAVIOTA", 7) != 0) return;
    tablebasePath = line.substr(second + 1);
    tbRelease();
    tbInit(tablebasePath, tablebaseCacheBytes);
}

bool moveCommand(std::string &line) {
    std::string text = line;
    int side;
    {
        // The engine thread may be playing its own move right now.
        LockGuard guard(gameLock);
        side = game.sideToMove;
    }
    Move move = parseMoveText(text.data(), side);
    if (move == 0) {
        printFreeTextf("Error (unknown command): %s", line.c_str());
        return true;
    }
    stopAndWait();
    logMove(move, false);
    int status = playMove(game, move);
    if (status != 0) {
        reportResult(status, line.c_str());
        if (status < MOVE_REPETITION) return true;
    }
    bool keepRunning = true;
    if (!forceMode) dispatchGo(keepRunning);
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

bool dispatchLine(std::string &line) {
    bool keepRunning = true;
    const bool uci = uciMode.load() != 0;
    if (isCommand(line, "GO")) {
        goCommand(line, forceMode);
    } else if (line == "FORCE") {
        stopAndWait(StoppedMove::Drop);
        forceMode = true;
    } else if (line == "?") {
        stopAndWait();
    } else if (line == "UNDO") {
        stopAndWait(StoppedMove::Drop);
        if (takeBackMove(game) != 0) {
            printFreeText("Error (command not legal now): undo");
        } else if (analyzeMode.load()) {
            dispatchGo(keepRunning);
        }
    } else if (line == "REMOVE") {
        stopAndWait(StoppedMove::Drop);
        takeBackMove(game);
        if (takeBackMove(game) != 0) printFreeText("Error (command not legal now): remove");
    } else if (isCommand(line, "LEVEL")) {
        clockSettings.fixedMoveMs = 0;
        if (readLevelCommand(line.c_str() + 5) != 0) printFreeText("Error (command not legal)");
    } else if (isCommand(line, "TIME")) {
        readClockCommand(clockSettings.engineClock, line.c_str() + 4);
    } else if (isCommand(line, "OTIM")) {
        readClockCommand(clockSettings.opponentClock, line.c_str() + 4);
    } else if (line == "EXIT") {
        // Outside analysis there is nothing to leave, and a search of the engine's move goes on.
        if (analyzeMode.load()) {
            stopAndWait();
            analyzeMode.store(0);
        }
    } else if (line == "WHITE" || line == "BLACK") {
    } else if (line == ".") {
        printStat01(engineContext());
    } else if (line == "POST" || line == "NOPOST") {
        postThinking.exchange(line == "POST" ? 1 : 0);
    } else if (line == "HARD" || line == "EASY") {
        ponderEnabled.exchange(line == "HARD" ? 1 : 0);
    } else if (line == "QUIT") {
        stopAndWait();
        closeGameLog();
        return false;
    } else if (line == "NEW") {
        stopAndWait(StoppedMove::Drop);
        newCommand();
        if (analyzeMode.load()) dispatchGo(keepRunning);
    } else if (line == "ANALYZE") {
        stopAndWait();
        analyzeMode.exchange(1);
        dispatchGo(keepRunning);
    } else if (line == "EDIT") {
        stopAndWait(StoppedMove::Drop);
        editPosition(game, game.sideToMove, stdin);
        if (analyzeMode.load()) dispatchGo(keepRunning);
    } else if (isCommand(line, "SETBOARD")) {
        stopAndWait(StoppedMove::Drop);
        int result = readFen(game, line.c_str() + 8);
        if (result < 0 || (result & 0x8000) != 0) {
            // The xboard form asks the interface to show it; UCI has only its text line.
            if (uci) printFreeText("Illegal position");
            else std::puts("tellusererror Illegal position");
            std::fflush(stdout);
        }
        if (analyzeMode.load()) dispatchGo(keepRunning);
    } else if (line == "PRINT") {
        LockGuard guard(gameLock);
        printBoard(game);
    } else if (isCommand(line, "PARTIE ")) {
        stopAndWait();
        loadGameFile(game, line.c_str() + 7);
    } else if (isCommand(line, "XBOARD") || isCommand(line, "RESET")) {
    } else if (isCommand(line, "PROTOVER 2")) {
        protoverCommand();
    } else if (isCommand(line, "NAME") || isCommand(line, "ACCEPTED") || isCommand(line, "REJECTED") ||
               isCommand(line, "RATING") || isCommand(line, "ICS") || line == "COMPUTER" || line == "RANDOM" ||
               line == "DRAW") {
        // What the interface tells of the opponent and the setting changes nothing here; a draw
        // offer is declined by saying nothing. Interfaces answer every feature of the handshake,
        // the ones they do not know (RESIGN, USE_BOOK) with "rejected": that is their reply, not a
        // command to refuse.
    } else if (line == "HINT") {
        hintCommand();
    } else if (line == "BK") {
        bookCommand();
    } else if (isCommand(line, "RESULT")) {
        stopAndWait(StoppedMove::Drop);
        size_t blank = line.find(' ');
        if (blank != std::string::npos) logResultText(line.c_str() + blank + 1);
    } else if (isCommand(line, "PING")) {
        replyLine = "pong" + line.substr(4) + "\n";
        flushReply();
    } else if (isCommand(line, "MEMORY")) {
        stopAndWait();
        memoryCommand(line);
    } else if (isCommandAnyCase(line, "EGTPATH")) {
        stopAndWait();
        egtpathCommand(line);
    } else if (isCommandAnyCase(line, "option")) {
        optionCommand(line);
    } else if (line == "UCI") {
        uciCommand();
    } else if (uci && line == "ISREADY") {
        replyLine = "readyok\n";
        flushReply();
    } else if (uci && isCommand(line, "position")) {
        positionCommand(line, forceMode);
    } else if (uci && line == "STOP") {
        stopAndWait();
    } else if (uci && line == "PONDERHIT") {
        ponderHitCommand();
    } else if (uci && isCommandAnyCase(line, "SETOPTION")) {
        setOptionCommand(line);
    } else if (isCommand(line, "UCINEWGAME")) {
        uciNewGameCommand();
    } else if (isCommand(line, "ST ")) {
        readMoveTimeCommand(line.c_str() + 3);
    } else if (isCommand(line, "SD ")) {
        clockSettings.fixedDepth = clampToInt32(std::strtol(line.c_str() + 3, nullptr, 10));
    } else {
        keepRunning = moveCommand(line);
    }
    return keepRunning;
}

void runCommandLoop() {
    replyLine.clear();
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
        if (!dispatchLine(line)) return;
    }
}
