/*
 * Plays games with an xboard engine by writing commands and turning its replies into EngineEvents.
 * The handshake fills features_, and later steps consult that map before sending anything
 * optional. newGame resets the engine into force mode, after which requestMove either replays
 * missing moves and says go or passes on a single move. forced_, knownPlies_ and awaitingMove_
 * mirror the engine's state, so each command that changes that state must update them in the same
 * place. Numbered pings mark the point up to which the engine has read its input.
 */
#include "xboard_session.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"

namespace {

// Text shorter than head compares unequal, so no length check is needed.
bool startsWith(const std::string &text, const std::string &head) { return text.compare(0, head.size(), head) == 0; }

// What the protocol knows as a feature; the others are rejected.
bool knownFeature(const std::string &name) {
    // Listing a name here only makes the reply "accepted"; answerFeatures stores the values of
    // rejected features too.
    static const char *const known[] = {"ping",   "setboard", "playother", "san",     "usermove", "time",     "draw",
                                        "sigint", "sigterm",  "reuse",     "analyze", "myname",   "variants", "colors",
                                        "ics",    "name",     "pause",     "nps",     "debug",    "memory",   "smp",
                                        "egt",    "option",   "done",      "exclude", "setscore", "highlight"};
    for (const char *k : known)
        if (name == k) return true;
    return false;
}

// How often an engine silent since its start is asked for its features again.
constexpr int64_t PromptMs = 500;

// 12340 ms becomes "1234". A clock at or below zero is sent as 1, so the engine does not see a
// zero or negative time.
std::string centiseconds(int64_t ms) { return std::to_string(ms > 0 ? ms / 10 : 1); }

// A clock's base as level writes it: minutes, or minutes:seconds.
std::string levelBase(int64_t ms) {
    // Parts of a second are dropped: 300000 ms gives "5", and 90500 ms gives 90 seconds and so
    // "1:30".
    const int64_t seconds = ms / 1000;
    if (seconds % 60 == 0) return std::to_string(seconds / 60);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60 > 0 ? seconds % 60 : 1));
    return text;
}

// The increment may carry a fraction: 2000 ms gives "2" and 1500 ms gives "1.5".
std::string secondsText(int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(ms) / 1000.0);
    return text;
}

}  // namespace

// byDefault applies only when the engine did not name the feature. Once named, any value other
// than "0" counts as on, even a text or an empty one.
bool XboardSession::feature(const std::string &name, bool byDefault) const {
    auto found = features_.find(name);
    if (found == features_.end()) return byDefault;
    return found->second != "0";
}

bool XboardSession::offersVariant(const std::string &name) const {
    auto found = features_.find("variants");
    if (found == features_.end()) return false;
    // Commas at both ends let the first and last names match like the middle ones, and keep a name
    // from matching inside a longer one.
    const std::string list = "," + found->second + ",";
    return list.find("," + name + ",") != std::string::npos;
}

// Reads name=value pairs from left to right, where a value may be quoted to hold spaces. From
// feature ping=1 myname="A B" done=1 it stores ping and myname, answers both, sets done to 1 and
// returns true. done is left untouched when the line does not hold it, so callers preset it.
bool XboardSession::answerFeatures(const std::string &line, int &done) {
    bool sawDone = false;
    size_t i = std::string("feature").size();
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        const size_t nameStart = i;
        while (i < line.size() && line[i] != '=' && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        const std::string name = line.substr(nameStart, i - nameStart);
        // A word without '=' ends the parse; the pairs before it have already been stored and
        // answered.
        if (name.empty() || i >= line.size() || line[i] != '=') break;
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            // Without a closing quote the value runs to the end of the line.
            value = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            i = close == std::string::npos ? line.size() : close + 1;
        } else {
            const size_t valueStart = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        // done steers the negotiation and is not a capability, so it is neither stored nor
        // answered.
        if (name == "done") {
            sawDone = true;
            done = std::atoi(value.c_str());
            continue;
        }
        // An engine sends one option feature per setting. Each gets a key of its own, because
        // under the plain name the next would overwrite the last.
        if (name == "option")
            features_.emplace("option:" + std::string(value), "1");
        else
            features_[name] = value;
        send((knownFeature(name) ? "accepted " : "rejected ") + name);
    }
    return sawDone;
}

// Negotiates features, then applies the settings from spec_ that depend on them. An engine that
// stays silent or does not finish is still used with the defaults; an ended process or a missing
// Chess960 variant fails here, and the closing ping can fail too.
SessionFailure XboardSession::handshake(FaultCounts &faults, std::string &why) {
    features_.clear();
    send("xboard");
    send("protover 2");
    // Without done=0 the protocol gives an engine two seconds for its features; after done=0 it
    // may take until done=1. An engine that has said nothing at all is asked again every half
    // second within those two seconds (gnuchess sometimes starts stalled and wakes only when it
    // reads more input; too many lines at once overflow its buffer).
    const int64_t start = monotonicMs();
    int64_t deadline = start + timeouts_.featureMs;
    bool extended = false, heard = false;
    int prompts = 0;
    for (;;) {
        std::string line;
        bool ended = false;
        // Prompts are timed from start, not from the previous one, so they fall at 500, 1000 and
        // 1500 ms without drifting.
        const int64_t nextPrompt = start + (prompts + 1) * PromptMs;
        // Until the first line arrives the wait is cut at the next prompt; after that only the
        // deadline counts.
        if (!nextLine(heard ? deadline : std::min(nextPrompt, deadline), line, ended)) {
            if (ended) {
                ++faults.crashes;
                why = "ended during the feature negotiation (" + exitDescription() + ")";
                return SessionFailure::CRASH;
            }
            // This timeout was only the prompt's, so the negotiation goes on.
            if (!heard && monotonicMs() < deadline) {
                send("protover 2");
                ++prompts;
                continue;
            }
            if (extended) {
                ++faults.protocolErrors;
                note("done=0 without done=1 within " + std::to_string(timeouts_.handshakeMs) + " ms");
            } else {
                note(heard ? "no done=1: the protocol's defaults" : "silent: the protocol's defaults");
            }
            break;
        }
        if (!heard && prompts > 0) {
            // Woken late: its features get the usual time from now.
            note("first line after " + std::to_string(prompts) + " more protover");
            // max keeps a late first line from shortening the wait.
            deadline = std::max(deadline, monotonicMs() + timeouts_.featureMs);
        }
        // Any line counts as a sign of life, not just a feature line, and ends the prompting.
        heard = true;
        if (!startsWith(line, "feature ")) continue;
        int done = -1;
        if (answerFeatures(line, done)) {
            if (done == 1) break;
            // Only the first done=0 extends the wait. The new deadline runs from start, so
            // repeating it cannot hold the handshake open.
            if (done == 0 && !extended) {
                extended = true;
                deadline = start + timeouts_.handshakeMs;
            }
        }
    }
    silent_ = !heard;
    if (spec_.chess960 && !offersVariant("fischerandom")) {
        ++faults.protocolErrors;
        why = "cannot play Chess960: the engine's variants do not name fischerandom";
        return SessionFailure::PROTOCOL;
    }
    // A setting the engine cannot take costs a warning, not the session; zero means that nothing
    // was asked for.
    if (spec_.hashMb > 0) {
        if (feature("memory", false))
            send("memory " + std::to_string(spec_.hashMb));
        else
            note("the engine has no feature memory=1: hash not set"), ++faults.warnings;
    }
    if (spec_.threads > 0) {
        if (feature("smp", false))
            send("cores " + std::to_string(spec_.threads));
        else
            note("the engine has no feature smp=1: threads not set"), ++faults.warnings;
    }
    for (const auto &[name, value] : spec_.options) {
        if (!features_.count("option:" + name) && features_.lower_bound("option:" + name + " ") == features_.end()) {
            note("the engine offers no option " + name);
            ++faults.warnings;
        }
        send("option " + name + "=" + value);
    }
    for (const std::string &line : spec_.initLines) send(line);
    forced_ = true;
    // The pong shows that the engine has read the settings above before a game begins.
    return synchronise(faults, why);
}

// Waits until the engine has read everything sent so far. Without the ping feature there is
// nothing to wait for, and the call succeeds at once.
SessionFailure XboardSession::synchronise(FaultCounts &faults, std::string &why) {
    if (!feature("ping", false)) return SessionFailure::NONE;
    // The counter is shared with settle and rises with each ping, so a late pong to an earlier
    // ping does not match this one.
    const std::string pong = "pong " + std::to_string(++pingNumber_);
    send("ping " + std::to_string(pingNumber_));
    const int64_t deadline = monotonicMs() + timeouts_.syncMs;
    for (;;) {
        std::string line;
        const SessionFailure failure = lineAwaiting(deadline, pong, timeouts_.syncMs, line, faults, why);
        if (failure != SessionFailure::NONE) return failure;
        if (line == pong) return SessionFailure::NONE;
        // Features may still arrive after the handshake and need their answer here too.
        if (startsWith(line, "feature ")) {
            int done = -1;
            answerFeatures(line, done);
        }
        // Moves and claims of the game before are stale here.
    }
}

SessionFailure XboardSession::newGame(const Arbiter &board, FaultCounts &faults, std::string &why) {
    send("new");
    // "new" sets the normal game; the variant follows it.
    if (spec_.chess960) send("variant fischerandom");
    // "new" leaves the engine set to play Black. Force mode stops it from answering while the
    // position and moves are set up.
    send("force");
    forced_ = true;
    awaitingMove_ = false;
    clearReport();
    const TimeControl &tc = spec_.tc;
    // A clock takes precedence over a fixed time per move. 40 moves in 300000 ms without increment
    // gives "level 40 5 0"; st takes whole seconds, so 1500 ms is sent as 1, as is anything
    // shorter than a second.
    if (tc.hasClock())
        send("level " + std::to_string(tc.movesPerControl) + " " + levelBase(tc.baseMs) + " " +
             secondsText(tc.incrementMs));
    else if (tc.moveTimeMs > 0)
        send("st " + std::to_string(tc.moveTimeMs >= 1000 ? tc.moveTimeMs / 1000 : 1));
    if (tc.depth > 0) send("sd " + std::to_string(tc.depth));
    if (tc.nodes > 0) note("xboard has no node limit: nodes= not sent");
    if (spec_.nps > 0) {
        if (feature("nps", true))
            send("nps " + std::to_string(spec_.nps));
        else
            note("the engine has no feature nps: nps not sent"), ++faults.warnings;
    }
    // post turns on the thinking lines that interpret reads into report_; easy turns off thinking
    // on the opponent's time.
    send("post");
    send("easy");
    // "new" already sets up the normal start position, so an engine without setboard can still
    // play from there.
    if (board.startFen() != START_FEN || spec_.chess960) {
        if (!feature("setboard", false)) {
            ++faults.protocolErrors;
            why = "cannot set up the opening position: the engine has no feature setboard=1";
            return SessionFailure::PROTOCOL;
        }
        send("setboard " + board.startFen());
    }
    // Plies are counted from the start position just set, not from the beginning of the opening.
    knownPlies_ = 0;
    return synchronise(faults, why);
}

void XboardSession::sendMove(const std::string &coordinate, const std::string &san) {
    // Chess960's castling goes to xboard engines as O-O or O-O-O in either notation.
    const bool castling = spec_.chess960 && san.compare(0, 3, "O-O") == 0;
    std::string text = feature("san", false) || castling ? san : coordinate;
    // "O-O-O" is tested first because it also begins with "O-O". Rewriting the text drops a check
    // or mate sign, so "O-O+" goes out as "O-O".
    if (castling) text = san.compare(0, 5, "O-O-O") == 0 ? "O-O-O" : "O-O";
    send(feature("usermove", false) ? "usermove " + text : text);
}

// Brings the engine up to the board's last ply and starts its clock. If it has played ply 5 and
// the opponent ply 6, one move is missing and sending it is enough. After force, or with a
// different gap, the missing moves are replayed in force mode and go follows.
void XboardSession::requestMove(const Arbiter &board, const GameClock &own, const GameClock &other) {
    const int plies = board.plies();
    const bool timed = spec_.tc.hasClock() && feature("time", true);
    auto sendTime = [&] {
        if (!timed) return;
        send("time " + centiseconds(own.remainingMs()));
        send("otim " + centiseconds(other.remainingMs()));
    };
    clearReport();
    awaitingMove_ = true;
    if (!forced_ && plies - knownPlies_ == 1) {
        // The engine plays the other side and answers the opponent's move by itself.
        sendTime();
        sendMove(board.moves()[plies - 1], board.sanMoves()[plies - 1]);
        knownPlies_ = plies;
        return;
    }
    // Outside force mode the engine would start answering the first replayed move.
    if (!forced_) send("force");
    for (int i = knownPlies_; i < plies; ++i) sendMove(board.moves()[i], board.sanMoves()[i]);
    knownPlies_ = plies;
    sendTime();
    // go makes the engine play the side to move and leaves force mode, hence forced_ is cleared.
    send("go");
    forced_ = false;
}

void XboardSession::stopThinking() {
    // In force mode the engine stops thinking and does not move; one already on its way is stale.
    send("force");
    forced_ = true;
    // interpret now drops thinking lines and old-form moves.
    awaitingMove_ = false;
}

// Discards all output up to the pong, including a move sent before the engine read the last
// command. False means that the deadline passed or the engine ended.
bool XboardSession::settle(int64_t deadlineMs) {
    if (!feature("ping", false)) return true;
    const std::string pong = "pong " + std::to_string(++pingNumber_);
    send("ping " + std::to_string(pingNumber_));
    for (;;) {
        std::string line;
        bool ended = false;
        if (!nextLine(deadlineMs, line, ended)) return false;
        if (line == pong) return true;
    }
}

void XboardSession::gameOver(GameResult result, const std::string &reason) {
    send(std::string("result ") + resultText(result) + " {" + reason + "}");
    // Keeps the engine from moving between games.
    send("force");
    forced_ = true;
    awaitingMove_ = false;
}

// Sorts one line by its first words. The order matters where forms overlap, and an empty event
// means that the line needs no action.
EngineEvent XboardSession::interpret(const std::string &line) {
    std::vector<std::string> words = splitWords(line);
    if (words.empty()) return {};
    const std::string &head = words[0];
    if (head == "move" && words.size() >= 2) return {EngineEvent::MOVE, words[1], GameResult::NONE};
    // The old form: "1. ... e2e4" (or "1. e2e4" for White).
    if (words.size() >= 2 && std::isdigit(static_cast<unsigned char>(head[0])) && head.back() == '.' && !awaitingMove_)
        return {};
    if (words.size() >= 3 && std::isdigit(static_cast<unsigned char>(head[0])) && head.back() == '.' &&
        words[1] == "...")
        return {EngineEvent::MOVE, words[2], GameResult::NONE};
    if (head == "resign") return {EngineEvent::RESIGN, line, GameResult::NONE};
    // Results come before thinking output, since "0-1 {Black mates now}" also begins with a digit
    // and has four words.
    if (head == "1-0" || head == "0-1" || head == "1/2-1/2") {
        GameResult claim = head == "1-0"   ? GameResult::WHITE_WINS
                           : head == "0-1" ? GameResult::BLACK_WINS
                                           : GameResult::DRAW;
        std::string reason;
        if (size_t open = line.find('{'); open != std::string::npos) {
            size_t close = line.find('}', open);
            reason = line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        }
        return {EngineEvent::CLAIM, reason, claim};
    }
    if (head == "offer" && words.size() >= 2 && words[1] == "draw")
        return {EngineEvent::DRAW_OFFER, "", GameResult::NONE};
    if (startsWith(line, "Illegal move")) {
        // "Illegal move: e2e5" yields "e2e5"; without a colon the move stays empty.
        size_t colon = line.find(':');
        std::string move = colon == std::string::npos ? "" : line.substr(colon + 1);
        while (!move.empty() && move.front() == ' ') move.erase(0, 1);
        return {EngineEvent::REJECTED, move, GameResult::NONE};
    }
    if (startsWith(line, "Error")) return {EngineEvent::ERROR_REPLY, line, GameResult::NONE};
    if (head == "feature") {
        int done = -1;
        // An engine may change its features during play; done has no meaning by then.
        answerFeatures(line, done);
        return {};
    }
    // Thinking output: ply score time nodes pv.
    if (std::isdigit(static_cast<unsigned char>(head[0])) && words.size() >= 4) {
        if (!awaitingMove_) return {};
        // atoi stops at the first character that is not a digit, so a depth written "9." reads as
        // 9.
        report_.depth = std::atoi(head.c_str());
        const long score = std::atol(words[1].c_str());
        report_.hasScore = true;
        // Scores from 100000 up encode mates: 100003 is mate in 3 and -100003 gives -3. A bare
        // 100000 becomes 1, because 0 stands for no mate.
        if (score >= 100000 || score <= -100000) {
            report_.mateMoves = static_cast<int>(score > 0 ? score - 100000 : -(-score - 100000));
            if (report_.mateMoves == 0) report_.mateMoves = score > 0 ? 1 : -1;
        } else {
            // Clears a mate reported by an earlier line.
            report_.mateMoves = 0;
            report_.centipawns = static_cast<int>(score);
        }
        return {EngineEvent::INFO, "", GameResult::NONE};
    }
    // Known chatter is dropped here so that it is not reported as UNKNOWN.
    if (head[0] == '#' || head == "pong" || head == "telluser" || head == "tellusererror" || head == "tellopponent" ||
        head == "tellothers" || head == "tellall" || head == "tellics" || head == "tellicsnoalias" ||
        head == "askuser" || head == "hint:" || head == "Hint:")
        return {};
    return {EngineEvent::UNKNOWN, line, GameResult::NONE};
}
