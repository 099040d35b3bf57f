/*
 * Speaks UCI with one engine: game state goes out as command lines, and the lines that come back
 * are turned into events. The handshake comes first, since it gathers the options that setOption
 * checks against; then newGame opens each game and requestMove starts each search. awaitingMove_
 * ties the rest together: requestMove sets it, newGame and settle clear it, and stopThinking and
 * interpret act on a search only while it is set.
 */
#include "uci_session.h"

#include <algorithm>
#include <cctype>

#include "platform/clock.h"

namespace {

std::string lower(std::string text) {
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool startsWith(const std::string &text, const std::string &head) { return text.compare(0, head.size(), head) == 0; }

}  // namespace

SessionFailure UciSession::handshake(FaultCounts &faults, std::string &why) {
    send("uci");
    // Fixed once for the whole exchange, so an engine that keeps sending other lines does not
    // extend its time.
    const int64_t deadline = monotonicMs() + timeouts_.handshakeMs;
    for (;;) {
        std::string line;
        const SessionFailure failure = lineAwaiting(deadline, "uciok", timeouts_.handshakeMs, line, faults, why);
        if (failure != SessionFailure::NONE) return failure;
        if (line == "uciok") break;
        if (startsWith(line, "option name ")) {
            size_t end = line.find(" type ");
            // The name starts after the 12 characters of "option name ". In "option name Clear
            // Hash type button", " type " is at 22, so 10 characters are taken. They are stored in
            // lower case, as setOption looks them up.
            options_.insert(lower(line.substr(12, end == std::string::npos ? std::string::npos : end - 12)));
        }
    }
    // Unlike other missing options, which only warn, this one ends the handshake: the games could
    // not be played without it.
    if (spec_.chess960) {
        if (!options_.count("uci_chess960")) {
            ++faults.protocolErrors;
            why = "cannot play Chess960: the engine offers no UCI_Chess960";
            return SessionFailure::PROTOCOL;
        }
        send("setoption name UCI_Chess960 value true");
    }
    if (spec_.hashMb > 0) setOption("Hash", std::to_string(spec_.hashMb), faults);
    if (spec_.threads > 0) setOption("Threads", std::to_string(spec_.threads), faults);
    for (const auto &[name, value] : spec_.options) setOption(name, value, faults);
    for (const std::string &line : spec_.initLines) send(line);
    // The isready goes out after all the options and initial lines, so readyok shows that the
    // engine has worked through them.
    return synchronise(faults, why);
}

void UciSession::setOption(const std::string &name, const std::string &value, FaultCounts &faults) {
    // An option that was not offered is noted and counted as a warning, but still sent.
    if (!options_.count(lower(name))) {
        note("the engine offers no option " + name);
        ++faults.warnings;
    }
    send("setoption name " + name + " value " + value);
}

SessionFailure UciSession::synchronise(FaultCounts &faults, std::string &why) {
    send("isready");
    const int64_t deadline = monotonicMs() + timeouts_.syncMs;
    for (;;) {
        std::string line;
        const SessionFailure failure = lineAwaiting(deadline, "readyok", timeouts_.syncMs, line, faults, why);
        if (failure != SessionFailure::NONE) return failure;
        if (line == "readyok") return SessionFailure::NONE;
        // A bestmove of a search stopped in the previous game is stale here.
    }
}

SessionFailure UciSession::newGame(const Arbiter &, FaultCounts &faults, std::string &why) {
    send("ucinewgame");
    awaitingMove_ = false;
    clearReport();
    return synchronise(faults, why);
}

void UciSession::requestMove(const Arbiter &board, const GameClock &own, const GameClock &other) {
    // Chess960 games get the FEN even from the standard start. The moves are sent in full from the
    // start position, so the engine can see repetitions.
    std::string position =
        board.startFen() == START_FEN && !spec_.chess960 ? "position startpos" : "position fen " + board.startFen();
    if (!board.moves().empty()) {
        position += " moves";
        for (const std::string &move : board.moves()) position += " " + move;
    }
    send(position);
    const TimeControl &tc = spec_.tc;
    std::string go = "go";
    if (tc.hasClock()) {
        const bool white = board.sideToMove() == WHITE;
        // The clock can be at or below zero after an overstep within the margin, so at least 1 ms
        // is sent.
        const int64_t mine = std::max<int64_t>(own.remainingMs(), 1),
                      theirs = std::max<int64_t>(other.remainingMs(), 1);
        // The clocks come in as own and other but go out by colour: Black to move with 5000
        // against 7000 sends "wtime 7000 btime 5000".
        go += " wtime " + std::to_string(white ? mine : theirs) + " btime " + std::to_string(white ? theirs : mine);
        if (tc.incrementMs > 0)
            go += " winc " + std::to_string(tc.incrementMs) + " binc " + std::to_string(tc.incrementMs);
        if (own.movesToGo() > 0) go += " movestogo " + std::to_string(own.movesToGo());
    } else if (tc.moveTimeMs > 0) {
        go += " movetime " + std::to_string(tc.moveTimeMs);
    }
    // Depth and nodes are added to a clock or move time and do not replace it.
    if (tc.depth > 0) go += " depth " + std::to_string(tc.depth);
    if (tc.nodes > 0) go += " nodes " + std::to_string(tc.nodes);
    // Without any limit the search runs until stopThinking sends its stop.
    if (go == "go") go += " infinite";
    clearReport();
    awaitingMove_ = true;
    send(go);
}

void UciSession::stopThinking() {
    if (awaitingMove_) send("stop");
}

// Reads and drops lines up to the bestmove still owed, so that it is not taken for the answer to a
// later search. On false the move is still owed.
bool UciSession::settle(int64_t deadlineMs) {
    while (awaitingMove_) {
        std::string line;
        bool ended = false;
        if (!nextLine(deadlineMs, line, ended)) return false;
        if (startsWith(line, "bestmove")) awaitingMove_ = false;
    }
    return true;
}

EngineEvent UciSession::interpret(const std::string &line) {
    std::vector<std::string> words = splitWords(line);
    if (words.empty()) return {};
    const std::string &head = words[0];
    if (head == "bestmove") {
        if (!awaitingMove_) {
            note("a bestmove when none was asked for");
            return {};
        }
        // A bare "bestmove" still gives a MOVE event, with an empty text.
        return {EngineEvent::MOVE, words.size() > 1 ? words[1] : "", GameResult::NONE};
    }
    if (head == "info") {
        if (!awaitingMove_) return {};
        for (size_t i = 1; i + 1 < words.size(); ++i) {
            // The rest of the line is free text, where a word such as "depth" would be misread as
            // a field.
            if (words[i] == "string") break;
            if (words[i] == "depth") {
                report_.depth = std::atoi(words[i + 1].c_str());
            } else if (words[i] == "score" && i + 2 < words.size()) {
                const int value = std::atoi(words[i + 2].c_str());
                if (words[i + 1] == "cp") {
                    report_.hasScore = true;
                    report_.centipawns = value;
                    report_.mateMoves = 0;
                } else if (words[i + 1] == "mate") {
                    report_.hasScore = true;
                    // mateMoves 0 is what a centipawn score leaves, so "mate 0" is kept as -1, a
                    // mate against the engine.
                    report_.mateMoves = value != 0 ? value : -1;
                }
            }
        }
        return {EngineEvent::INFO, "", GameResult::NONE};
    }
    // Known replies that matter only elsewhere give an empty event; any other line is passed on
    // whole as UNKNOWN.
    if (head == "id" || head == "option" || head == "uciok" || head == "readyok" || head == "copyprotection" ||
        head == "registration")
        return {};
    return {EngineEvent::UNKNOWN, line, GameResult::NONE};
}
