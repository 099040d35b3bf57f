/*
 * Drives one engine process: starts it, sends it lines, and queues its output for the protocol
 * classes to interpret. Reading goes one way: pollSessions fills lines_, and waitForEvent or
 * nextLine empties it. Lines already queued are handed out before the end of the output is
 * reported, so an engine's last words are not lost. A session that is not running must go through
 * ensureRunning before it is used again.
 */
#include "engine_session.h"

#include <poll.h>
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/clock.h"
#include "uci_session.h"
#include "xboard_session.h"

std::string SearchReport::text() const {
    if (!hasScore) return "";
    char buffer[32];
    // A mate distance takes the place of the centipawns: 3 gives +M3, -2 gives -M2. Without one,
    // 35 centipawns give +0.35.
    if (mateMoves != 0)
        std::snprintf(buffer, sizeof buffer, "%sM%d", mateMoves > 0 ? "+" : "-",
                      mateMoves > 0 ? mateMoves : -mateMoves);
    else
        std::snprintf(buffer, sizeof buffer, "%+.2f", centipawns / 100.0);
    return buffer;
}

std::vector<std::string> splitWords(const std::string &line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

namespace {

// The first start counts, so a silent engine is started again at most twice.
constexpr int SilentStartAttempts = 3;

}  // namespace

EngineSession::EngineSession(const EngineSpec &spec, const Timeouts &timeouts, RunnerLoad &load)
    : spec_(spec), timeouts_(timeouts), load_(load) {}

EngineSession::~EngineSession() { kill(); }

void EngineSession::send(const std::string &line) {
    if (log_ != nullptr) log_->write('>', line);
    // The result is not looked at: an engine that has gone shows itself by the end of its output.
    process_.writeLine(line);
}

void EngineSession::note(const std::string &text) {
    if (log_ != nullptr) log_->write('#', text);
}

SessionFailure EngineSession::ensureRunning(FaultCounts &faults, std::string &why) {
    // All three are needed: a process can close its output and run on, or end while a child of its
    // own keeps the output open.
    if (process_.started() && !outputEnded_ && !process_.exited()) return SessionFailure::NONE;
    if (process_.started()) process_.stop(0);
    SessionFailure failure = SessionFailure::NONE;
    for (int attempt = 1;; ++attempt) {
        lines_.clear();
        // Lines and flags of the previous process must go, or its end would be taken for the end
        // of the new one.
        outputEnded_ = endReported_ = awaitingMove_ = false;
        std::string error;
        note("starting: " + spec_.command + (spec_.dir.empty() ? "" : " in " + spec_.dir));
        // Only a failed pipe or fork shows here. A command the shell cannot run looks like a
        // process that starts and then ends.
        if (!process_.start(spec_.command, spec_.dir, error)) {
            ++faults.crashes;
            why = "cannot start: " + error;
            note(why);
            return SessionFailure::CRASH;
        }
        failure = handshake(faults, why);
        // A start that stays silent is tried again (gnuchess sometimes stalls at its start), a few
        // times, before the engine is taken for one that says nothing.
        if (failure != SessionFailure::NONE || !silentStart() || attempt == SilentStartAttempts) break;
        // After the third silent start the loop is left without a failure, and the session goes on
        // with that process.
        note("silent since its start: started again");
        ++faults.warnings;
        process_.stop(0);
    }
    if (failure != SessionFailure::NONE) {
        note(why);
        // A process that failed its handshake is not kept, so the next call starts a new one.
        kill();
    }
    return failure;
}

void EngineSession::shutDown() {
    if (!process_.started()) return;
    send("quit");
    // The engine gets graceMs to act on quit before it is killed. The exit status can still be
    // read afterwards for the log.
    process_.stop(timeouts_.graceMs);
    note("ended: " + describeExit(process_.exitStatus()));
}

void EngineSession::kill() {
    if (process_.started()) process_.stop(0);
}

// Has to be called before the process is stopped; after that only the general text is left.
std::string EngineSession::exitDescription() {
    if (process_.started() && process_.exited()) return describeExit(process_.exitStatus());
    return "its output ended";
}

void EngineSession::readAvailable() {
    std::vector<std::string> got, errors;
    // Only the end of standard output ends the session. An engine may close its error stream and
    // play on, and its error lines go to the log alone.
    if (process_.outputFd() >= 0 && !process_.readOutput(got)) outputEnded_ = true;
    if (process_.errorFd() >= 0) process_.readError(errors);
    for (const std::string &line : errors)
        if (log_ != nullptr) log_->write('!', line);
    for (std::string &line : got) {
        if (log_ != nullptr) log_->write('<', line);
        lines_.push_back(std::move(line));
    }
}

void EngineSession::pollSessions(const std::vector<EngineSession *> &sessions, int timeoutMs, RunnerLoad &load) {
    std::vector<pollfd> fds;
    for (EngineSession *s : sessions) {
        if (s == nullptr || !s->process_.started()) continue;
        if (s->process_.outputFd() >= 0) fds.push_back({s->process_.outputFd(), POLLIN, 0});
        if (s->process_.errorFd() >= 0) fds.push_back({s->process_.errorFd(), POLLIN, 0});
    }
    const int64_t before = monotonicMs();
    const int ready = fds.empty() ? 0 : ::poll(fds.data(), fds.size(), timeoutMs);
    // With no descriptor to wait on, the time is slept away, or the callers' loops would spin
    // until their deadline.
    if (fds.empty()) sleepMs(static_cast<uint32_t>(std::max(timeoutMs, 0)));
    if (ready == 0) {
        // A poll that timed out should return on time; how late it is tells how starved the runner is.
        const int64_t late = monotonicMs() - before - timeoutMs;
        // Counts waits that ran out, not those ended by output. A wait of 200 ms that returns
        // after 230 is 30 ms late.
        ++load.wakeUps;
        load.maxWakeDelayMs = std::max(load.maxWakeDelayMs, late);
    }
    // Every running session is read, whichever descriptor was ready; the reads do not block, so a
    // quiet one costs little.
    for (EngineSession *s : sessions)
        if (s != nullptr && s->process_.started()) s->readAvailable();
}

// Returns the index of the session the event came from, or -1 at the deadline. Sessions are served
// in list order, and null entries are skipped but keep their index.
int EngineSession::waitForEvent(const std::vector<EngineSession *> &sessions, int64_t deadlineMs, EngineEvent &event) {
    RunnerLoad *load = nullptr;
    for (EngineSession *s : sessions)
        if (s != nullptr) load = &s->load_;
    for (;;) {
        for (size_t i = 0; i < sessions.size(); ++i) {
            EngineSession *s = sessions[i];
            if (s == nullptr || !s->process_.started()) continue;
            while (!s->lines_.empty()) {
                std::string line = std::move(s->lines_.front());
                s->lines_.pop_front();
                event = s->interpret(line);
                // Lines that mean nothing to the protocol are used up here, and the next one is
                // tried.
                if (event.kind != EngineEvent::NOTHING) return static_cast<int>(i);
            }
            // The end is reported once per process; otherwise each later call would return it
            // again at once and hide the other sessions' events.
            if (s->outputEnded_ && !s->endReported_) {
                s->endReported_ = true;
                event = EngineEvent{EngineEvent::ENDED, "", GameResult::NONE};
                return static_cast<int>(i);
            }
        }
        const int64_t now = monotonicMs();
        // Checked after the queues, so an event that has already arrived is delivered even when
        // the deadline has passed.
        if (now >= deadlineMs || load == nullptr) return -1;
        // Short slices: an ended process whose output stays open (a child of it holds the pipe) is
        // still noticed.
        pollSessions(sessions, static_cast<int>(std::min<int64_t>(deadlineMs - now, 200)), *load);
        for (EngineSession *s : sessions)
            if (s != nullptr && s->process_.started() && !s->outputEnded_ && s->lines_.empty() &&
                s->process_.exited()) {
                // Output may have come between the poll and the exit, so the pipe is read once
                // more before the output is declared ended.
                s->readAvailable();
                s->outputEnded_ = true;
            }
    }
}

bool EngineSession::nextEvent(int64_t deadlineMs, EngineEvent &event) {
    return waitForEvent({this}, deadlineMs, event) == 0;
}

// limitMs only words the message; deadlineMs is what ends the wait. An ended process counts as a
// crash, a silent one as a stall.
SessionFailure EngineSession::lineAwaiting(int64_t deadlineMs, const std::string &awaited, int limitMs,
                                           std::string &line, FaultCounts &faults, std::string &why) {
    bool ended = false;
    if (nextLine(deadlineMs, line, ended)) return SessionFailure::NONE;
    if (ended) {
        ++faults.crashes;
        why = "ended before " + awaited + " (" + exitDescription() + ")";
        return SessionFailure::CRASH;
    }
    ++faults.stalls;
    why = "no " + awaited + " within " + std::to_string(limitMs) + " ms";
    return SessionFailure::STALL;
}

// Hands out raw lines without interpreting them. When it returns false, ended tells the end of the
// output from a passed deadline. It leaves endReported_ alone, so waitForEvent can still report
// the end.
bool EngineSession::nextLine(int64_t deadlineMs, std::string &line, bool &ended) {
    ended = false;
    for (;;) {
        if (!lines_.empty()) {
            line = std::move(lines_.front());
            lines_.pop_front();
            return true;
        }
        if (outputEnded_) {
            ended = true;
            return false;
        }
        const int64_t now = monotonicMs();
        if (now >= deadlineMs) return false;
        pollSessions({this}, static_cast<int>(std::min<int64_t>(deadlineMs - now, 200)), load_);
        if (!outputEnded_ && lines_.empty() && process_.exited()) {
            readAvailable();
            outputEnded_ = true;
        }
    }
}

std::unique_ptr<EngineSession> makeSession(const EngineSpec &spec, const Timeouts &timeouts, RunnerLoad &load) {
    // Any protocol other than XBOARD gets a UCI session.
    if (spec.protocol == Protocol::XBOARD) return std::make_unique<XboardSession>(spec, timeouts, load);
    return std::make_unique<UciSession>(spec, timeouts, load);
}
