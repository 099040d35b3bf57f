#include "frontend/command_loop.h"

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "board/game.h"
#include "frontend/clock_settings.h"
#include "frontend/configuration.h"
#include "frontend/engine_tables.h"
#include "frontend/engine_thread.h"
#include "frontend/eval_command.h"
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
#include "tablebase/tablebase_glue.h"

namespace {

constexpr int64_t MEBIBYTE = 1048576;
// xboard's "memory": the tablebase cache's share of it, and its least size.
constexpr long TB_CACHE_SHARE_OF_MEMORY = 32;
constexpr long TB_CACHE_LEAST_MEGABYTES = 4;
// The xboard protocol version the engine speaks.
constexpr long PROTOCOL_VERSION = 2;

// What follows the command word on its line; the line begins with the word, as the dispatch matched it.
const char *afterWord(const std::string &line, std::string_view word) { return line.c_str() + word.size(); }

void printReply(const std::string &reply) {
    std::fputs(reply.c_str(), stdout);
    std::fflush(stdout);
}

bool startsWithAnyCase(const std::string &line, const char *word) {
    size_t n = std::strlen(word);
    return line.size() >= n && strncasecmp(line.c_str(), word, n) == 0;
}

// How a table word matches a line: the line is the word alone (Line), or the word alone or followed
// by a blank and what it is given (Word, WordAnyCase). A word written with its blank ("PARTIE ")
// needs that blank and takes the rest of the line as it comes.
enum class Match { Line, Word, WordAnyCase };

bool matches(const std::string &line, const char *word, Match match) {
    size_t n = std::strlen(word);
    if (match == Match::Line) return line == word;
    if (line.size() < n) return false;
    if (match == Match::WordAnyCase ? strncasecmp(line.c_str(), word, n) != 0 : line.compare(0, n, word) != 0)
        return false;
    return line.size() == n || line[n] == ' ' || word[n - 1] == ' ';
}

void upperCasePrefix(std::string &line, size_t count) {
    for (size_t i = 0; i < count && i < line.size(); ++i)
        line[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
}

// The search a command starts as a bare "go" would.
void startGo(Engine &engine) { goCommand(engine, "GO"); }

// After a command that changes the game, an analysis goes on with the new position.
void analyseOnward(Engine &engine) {
    if (engine.analyzeMode.load()) startGo(engine);
}

// Lines that are no command word: a move of the side to move, or an unknown command.
void moveCommand(Engine &engine, const std::string &line) {
    std::string text = line;
    Move move;
    {
        // The engine thread may be playing its own move right now.
        LockGuard guard(engine.thread.gameLock);
        move = parseGameMove(text.data(), engine.game);
    }
    if (move == NO_MOVE) {
        engine.freeText.printf("Error (unknown command): %s", engine.receivedLine.c_str());
        return;
    }
    stopAndWait(engine.thread);
    logMove(engine.log, engine.game, move, nullptr);
    int status = playMove(engine.game, move);
    if (status != 0 && status < MOVE_REPETITION) {
        reportResult(engine, status, engine.receivedLine.c_str());
        return;
    }
    // A repetition or fifty moves is claimed when the engine is to move in the position: in force mode
    // the interface may be replaying a game that went on past it, and a go claims it then.
    const bool deferred = engine.forceMode && status != MOVE_INSUFFICIENT_MATERIAL;
    if (status != 0 && !deferred && !engine.game.resultClaimed)
        claimResult(engine, status, engine.receivedLine.c_str());
    if (!engine.forceMode) startGo(engine);
}

// The commands, each given the Engine and its whole line.

void goWord(Engine &engine, const std::string &line) { goCommand(engine, line); }

void forceWord(Engine &engine, const std::string &) {
    stopAndWait(engine.thread, StoppedMove::Drop);
    engine.forceMode = true;
}

void moveNowWord(Engine &engine, const std::string &) { stopAndWait(engine.thread); }

void undoWord(Engine &engine, const std::string &) {
    stopAndWait(engine.thread, StoppedMove::Drop);
    if (takeBackMove(engine) != 0) {
        engine.freeText.print("Error (command not legal now): undo");
    } else {
        analyseOnward(engine);
    }
}

void removeWord(Engine &engine, const std::string &) {
    stopAndWait(engine.thread, StoppedMove::Drop);
    takeBackMove(engine);
    if (takeBackMove(engine) != 0) engine.freeText.print("Error (command not legal now): remove");
}

void levelWord(Engine &engine, const std::string &line) {
    engine.clock.fixedMoveMs = 0;
    if (readLevelCommand(engine.clock, afterWord(line, "level")) != 0)
        engine.freeText.printf("Error (command not legal): %s", engine.receivedLine.c_str());
}

void timeWord(Engine &engine, const std::string &line) {
    readClockCommand(engine.clock.engineClock, afterWord(line, "time"));
}

void otimWord(Engine &engine, const std::string &line) {
    readClockCommand(engine.clock.opponentClock, afterWord(line, "otim"));
}

void exitWord(Engine &engine, const std::string &) {
    // Outside analysis there is nothing to leave, and a search of the engine's move goes on.
    if (!engine.analyzeMode.load()) return;
    stopAndWait(engine.thread);
    engine.analyzeMode.store(false);
}

// Words that change nothing here: what the interface tells of the players and the setting, and a
// draw offer, which is declined by saying nothing. Interfaces answer every feature of the
// handshake, the ones they do not know (RESIGN, USE_BOOK) with "rejected": that is their reply,
// not a command to refuse. UCI's "debug" and "register" ask for nothing this engine has: it keeps
// no debug output and needs no registration.
void ignoreWord(Engine &, const std::string &) {}

void stat01Word(Engine &engine, const std::string &) { printStat01(*engine.thread.context); }

void postWord(Engine &engine, const std::string &line) { engine.postThinking.store(line == "POST"); }

void hardWord(Engine &engine, const std::string &line) { engine.ponderEnabled.store(line == "HARD"); }

void quitWord(Engine &engine, const std::string &) {
    stopAndWait(engine.thread);
    closeGameLog(engine.log);
}

void newWord(Engine &engine, const std::string &) {
    stopAndWait(engine.thread, StoppedMove::Drop);
    engine.forceMode = false;
    // A new game is the normal game until a variant command says otherwise.
    engine.game.castlingRooks.chess960 = false;
    newGame(engine.game);
    refreshLegalMoves(engine.game);
    clearTables(engine.tables);
    engine.clock.fixedMoveMs = 0;
    engine.clock.fixedDepth = 0;
    engine.clock.nodeRate = 0;
    writeLogHeader(engine.log);
    analyseOnward(engine);
}

// The variants the features offer: the normal game and Chess960, whose start position follows by setboard.
void variantWord(Engine &engine, const std::string &line) {
    stopAndWait(engine.thread, StoppedMove::Drop);
    std::string name = afterWord(line, "variant");
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(" \r") + 1);
    if (name == "FISCHERANDOM") {
        engine.game.castlingRooks.chess960 = true;
        logVariant(engine.log, "Chess960");
    } else if (name == "NORMAL") {
        engine.game.castlingRooks.chess960 = false;
    } else {
        engine.freeText.printf("Error (unsupported variant): %s", engine.receivedLine.c_str());
    }
}

void analyzeWord(Engine &engine, const std::string &) {
    stopAndWait(engine.thread);
    engine.analyzeMode.store(true);
    startGo(engine);
}

void editWord(Engine &engine, const std::string &) {
    stopAndWait(engine.thread, StoppedMove::Drop);
    editPosition(engine.game, engine.game.sideToMove, stdin);
    analyseOnward(engine);
}

void setboardWord(Engine &engine, const std::string &line) {
    stopAndWait(engine.thread, StoppedMove::Drop);
    // A refused position, illegal ones too, leaves the game where it was: interfaces go on from it.
    int result = readFen(engine.game, afterWord(line, "setboard"), IllegalPosition::Refuse);
    if (result != 0) {
        // The message names the FEN: an interface that sends an empty board to end an analysis
        // knows its own refusal by it.
        const size_t fen = line.find_first_not_of(' ', 8);
        const std::string named =
            fen == std::string::npos ? "Illegal position" : "Illegal position: " + line.substr(fen);
        // The xboard form asks the interface to show it; UCI has only its text line.
        if (engine.uciMode.load()) {
            engine.freeText.print(named);
        } else {
            std::printf("tellusererror %s\n", named.c_str());
            std::fflush(stdout);
        }
    }
    analyseOnward(engine);
}

void printWord(Engine &engine, const std::string &) {
    LockGuard guard(engine.thread.gameLock);
    printBoard(engine.game);
}

void partieWord(Engine &engine, const std::string &line) {
    stopAndWait(engine.thread);
    loadGameFile(engine.game, afterWord(line, "partie "));
}

// Later versions of the protocol keep version 2's handshake: an engine that answers as version 2
// is spoken to as one. Below 2, or with no version, the line is no command.
void protoverWord(Engine &engine, const std::string &line) {
    const char *version = afterWord(line, "protover");
    char *end = nullptr;
    long number = *version == ' ' && std::isdigit(static_cast<unsigned char>(version[1]))
                      ? std::strtol(version + 1, &end, 10)
                      : 0;
    if (number >= PROTOCOL_VERSION && (*end == '\0' || *end == ' ')) {
        protoverCommand(engine.config);
    } else {
        moveCommand(engine, line);
    }
}

void hintWord(Engine &engine, const std::string &) { hintCommand(engine); }

void bookWord(Engine &engine, const std::string &) { bookCommand(engine); }

void resultWord(Engine &engine, const std::string &line) {
    stopAndWait(engine.thread, StoppedMove::Drop);
    size_t blank = line.find(' ');
    if (blank != std::string::npos) logResultText(engine.log, line.c_str() + blank + 1);
}

void pingWord(Engine &engine, const std::string &line) {
    const std::string pong = "pong" + std::string(afterWord(line, "ping")) + "\n";
    if (!holdPong(engine.thread, pong)) printReply(pong);
}

void memoryWord(Engine &engine, const std::string &line) {
    stopAndWait(engine.thread);
    long megabytes = clampValue(std::strtol(afterWord(line, "memory"), nullptr, 10), INT32_MIN, MAX_TABLE_MEGABYTES);
    // The tablebase cache takes a share of the memory the interface grants, and never less than the
    // least it works with.
    const long cacheMegabytes = std::max(megabytes / TB_CACHE_SHARE_OF_MEMORY, TB_CACHE_LEAST_MEGABYTES);
    engine.config.tablebaseCacheBytes = cacheMegabytes * MEBIBYTE;
    resizeTableMegabytes(engine, megabytes);
}

void egtpathWord(Engine &engine, const std::string &line) {
    stopAndWait(engine.thread);
    size_t first = line.find(' ');
    if (first == std::string::npos) return;
    size_t second = line.find(' ', first + 1);
    if (second == std::string::npos) return;
    std::string type = line.substr(first + 1, second - first - 1);
    // Both table formats xboard may name lead to the one probing kit.
    if (type.size() < 7) return;
    if (strncasecmp(type.c_str(), "NALIMOV", 7) != 0 && strncasecmp(type.c_str(), "GAVIOTA", 7) != 0) return;
    Configuration &config = engine.config;
    config.tablebasePath = line.substr(second + 1);
    tbRelease();
    tbInit(config.tablebasePath, config.tablebaseCacheBytes, engine.freeText);
}

void optionWord(Engine &engine, const std::string &line) { optionCommand(engine, line); }

void coresWord(Engine &engine, const std::string &line) { coresCommand(engine, line); }

void uciWord(Engine &engine, const std::string &) { uciCommand(engine); }

void isreadyWord(Engine &, const std::string &) { printReply("readyok\n"); }

void positionWord(Engine &engine, const std::string &line) { positionCommand(engine, line); }

void stopWord(Engine &engine, const std::string &) { stopAndWait(engine.thread); }

void ponderhitWord(Engine &engine, const std::string &) { ponderHitCommand(engine); }

void setoptionWord(Engine &engine, const std::string &line) { setOptionCommand(engine, line); }

void evalWord(Engine &engine, const std::string &) { evalCommand(engine); }

void ucinewgameWord(Engine &engine, const std::string &) { uciNewGameCommand(engine); }

void stWord(Engine &engine, const std::string &line) { readMoveTimeCommand(engine.clock, afterWord(line, "st ")); }

void sdWord(Engine &engine, const std::string &line) {
    engine.clock.fixedDepth = clampToInt32(std::strtol(afterWord(line, "sd "), nullptr, 10));
}

void npsWord(Engine &engine, const std::string &line) { readNodeRateCommand(engine.clock, afterWord(line, "nps")); }

// Who may give a command: either protocol, or UCI alone (outside UCI such a line is read as a move).
enum class Speaker { Any, Uci };

struct Command {
    const char *word;
    Match match;
    Speaker speaker;
    void (*run)(Engine &engine, const std::string &line);
    bool endsProgram = false;
};

// Looked through in order; the first entry that matches runs.
const Command COMMANDS[] = {
    {"GO", Match::Word, Speaker::Any, goWord},
    {"FORCE", Match::Line, Speaker::Any, forceWord},
    {"?", Match::Line, Speaker::Any, moveNowWord},
    {"UNDO", Match::Line, Speaker::Any, undoWord},
    {"REMOVE", Match::Line, Speaker::Any, removeWord},
    {"LEVEL", Match::Word, Speaker::Any, levelWord},
    {"TIME", Match::Word, Speaker::Any, timeWord},
    {"OTIM", Match::Word, Speaker::Any, otimWord},
    {"EXIT", Match::Line, Speaker::Any, exitWord},
    {"WHITE", Match::Line, Speaker::Any, ignoreWord},
    {"BLACK", Match::Line, Speaker::Any, ignoreWord},
    {".", Match::Line, Speaker::Any, stat01Word},
    {"POST", Match::Line, Speaker::Any, postWord},
    {"NOPOST", Match::Line, Speaker::Any, postWord},
    {"HARD", Match::Line, Speaker::Any, hardWord},
    {"EASY", Match::Line, Speaker::Any, hardWord},
    {"QUIT", Match::Line, Speaker::Any, quitWord, true},
    {"NEW", Match::Line, Speaker::Any, newWord},
    {"VARIANT", Match::Word, Speaker::Any, variantWord},
    {"ANALYZE", Match::Line, Speaker::Any, analyzeWord},
    {"EDIT", Match::Line, Speaker::Any, editWord},
    {"SETBOARD", Match::Word, Speaker::Any, setboardWord},
    {"PRINT", Match::Line, Speaker::Any, printWord},
    {"PARTIE ", Match::Word, Speaker::Any, partieWord},
    {"XBOARD", Match::Word, Speaker::Any, ignoreWord},
    {"RESET", Match::Word, Speaker::Any, ignoreWord},
    {"PROTOVER", Match::Word, Speaker::Any, protoverWord},
    {"NAME", Match::Word, Speaker::Any, ignoreWord},
    {"ACCEPTED", Match::Word, Speaker::Any, ignoreWord},
    {"REJECTED", Match::Word, Speaker::Any, ignoreWord},
    {"RATING", Match::Word, Speaker::Any, ignoreWord},
    {"ICS", Match::Word, Speaker::Any, ignoreWord},
    {"COMPUTER", Match::Line, Speaker::Any, ignoreWord},
    {"RANDOM", Match::Line, Speaker::Any, ignoreWord},
    {"DRAW", Match::Line, Speaker::Any, ignoreWord},
    {"HINT", Match::Line, Speaker::Any, hintWord},
    {"BK", Match::Line, Speaker::Any, bookWord},
    {"RESULT", Match::Word, Speaker::Any, resultWord},
    {"PING", Match::Word, Speaker::Any, pingWord},
    {"MEMORY", Match::Word, Speaker::Any, memoryWord},
    {"CORES", Match::Word, Speaker::Any, coresWord},
    {"EGTPATH", Match::WordAnyCase, Speaker::Any, egtpathWord},
    {"option", Match::WordAnyCase, Speaker::Any, optionWord},
    {"UCI", Match::Line, Speaker::Any, uciWord},
    {"ISREADY", Match::Line, Speaker::Uci, isreadyWord},
    {"position", Match::Word, Speaker::Uci, positionWord},
    {"STOP", Match::Line, Speaker::Uci, stopWord},
    {"PONDERHIT", Match::Line, Speaker::Uci, ponderhitWord},
    {"SETOPTION", Match::WordAnyCase, Speaker::Uci, setoptionWord},
    {"DEBUG", Match::Word, Speaker::Uci, ignoreWord},
    {"REGISTER", Match::Word, Speaker::Uci, ignoreWord},
    {"UCINEWGAME", Match::Word, Speaker::Any, ucinewgameWord},
    {"ST ", Match::Word, Speaker::Any, stWord},
    {"SD ", Match::Word, Speaker::Any, sdWord},
    {"NPS", Match::Word, Speaker::Any, npsWord},
    {"EVAL", Match::Line, Speaker::Any, evalWord},
};

const Command *commandFor(const std::string &line, bool uci) {
    for (const Command &command : COMMANDS) {
        if (command.speaker == Speaker::Uci && !uci) continue;
        if (matches(line, command.word, command.match)) return &command;
    }
    return nullptr;
}

}  // namespace

// A take-back of the engine's game: the reply the engine expected no longer follows, and the
// table's entries count as the current search's again.
int takeBackMove(Engine &engine) {
    int result = takeBack(engine.game);
    if (result != 0) return result;
    engine.thread.ponder.expectedReply = NO_MOVE;
    engine.tables.transposition.resetAge();
    return 0;
}

void resizeTableMegabytes(Engine &engine, long megabytes) {
    // The table caps itself at what the machine holds; this only keeps the byte count in range.
    resizeTables(engine.tables, int64_t{clampValue(megabytes, 0, MAX_TABLE_MEGABYTES)} * MEBIBYTE);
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

bool dispatchLine(Engine &engine, const std::string &line) { return dispatchLine(engine, line, line); }

bool dispatchLine(Engine &engine, const std::string &line, const std::string &received) {
    engine.receivedLine = received;
    const Command *command = commandFor(line, engine.uciMode.load());
    if (command == nullptr) {
        moveCommand(engine, line);
        return true;
    }
    command->run(engine, line);
    return !command->endsProgram;
}

void runCommandLoop(Engine &engine) {
    std::string line;
    std::string received;
    for (;;) {
        if (!readLine(stdin, line)) {
            if (std::ferror(stdin) && !std::feof(stdin)) {
                std::clearerr(stdin);
                continue;
            }
            line = "QUIT";  // the end of input ends the program as "quit" does
            received = line;
        } else {
            received = line;
            applyCaseStep(line);
        }
        // The start-up's text waits for the first command: "uci" prints it as UCI wants it.
        if (line != "UCI") engine.freeText.release();
        if (!dispatchLine(engine, line, received)) return;
    }
}
