/*
 * Runs the engine as a child process over two pipes and gathers its output in one growing buffer.
 * The wait functions look in that buffer first and read more only while time is left and the pipe
 * is open. Nothing is removed from the buffer, so a position in it stays valid and can start a
 * later wait. Sending also reads, which means a reply may be buffered before its wait begins.
 * Finishing closes the input, drains the output and then reaps the child; the destructor kills a
 * child that was not finished.
 */
#include "engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "torvane-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
}

ScratchDir::~ScratchDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string &name, const std::string &text) const {
    std::ofstream(file(name), std::ios::binary) << text;
}

std::string ScratchDir::read(const std::string &name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ScratchDir::copyEngine() const {
    std::string target = file("torvane");
    // Once only: a second engine in the same directory must not overwrite the running one.
    if (!fs::exists(target)) fs::copy_file(engineBinary(), target);
    return target;
}

std::string engineBinary() {
    // A variable set to the empty string counts as unset.
    if (const char *other = std::getenv("TORVANE_TEST_ENGINE"); other != nullptr && *other != '\0') return other;
    return std::string(TORVANE_BINARY_DIR) + "/torvane";
}

EngineProcess::EngineProcess(const ScratchDir &dir, const std::vector<std::string> &args) {
    start(dir.copyEngine(), dir.path(), args);
}

EngineProcess::EngineProcess(const std::string &binary, const std::string &workDir,
                             const std::vector<std::string> &args) {
    std::error_code ignored;
    // Compares the files themselves, not the spelling of their paths. If the comparison fails, the
    // result is false and the binary is started where it lies.
    if (!fs::equivalent(binary, engineBinary(), ignored)) {
        start(binary, workDir, args);
        return;
    }
    engineDir_ = std::make_unique<ScratchDir>();
    start(engineDir_->copyEngine(), workDir, args);
}

void EngineProcess::start(const std::string &binary, const std::string &workDir, const std::vector<std::string> &args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
    // Later children must not hold these ends open; the writing end never blocks (send polls).
    fcntl(in[1], F_SETFD, FD_CLOEXEC);
    fcntl(out[0], F_SETFD, FD_CLOEXEC);
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    // Writing to an engine that has ended now fails with an error, which ends send, instead of a
    // signal that kills the test program.
    signal(SIGPIPE, SIG_IGN);
    pid_ = fork();
    if (pid_ == 0) {
        // The duplicates stay open across execv. The originals are closed, above all in[1]: a
        // child holding the writing end of its own input would never see that input end.
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        // _exit skips the exit handlers and buffered output inherited from the test program. A
        // failed chdir or execv thus shows up as exit status 127.
        if (chdir(workDir.c_str()) != 0) _exit(127);
        std::vector<char *> argv;
        std::string name = "torvane";
        argv.push_back(name.data());
        std::vector<std::string> copies(args);
        for (auto &a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    // The parent drops the child's ends; with out[1] still open here, reading would never reach
    // the end of the output.
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
}

EngineProcess::~EngineProcess() {
    // Kills and reaps the child before the members are destroyed, so engineDir_ is removed only
    // once the engine has stopped.
    if (!exited_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
}

void EngineProcess::send(const std::string &lines) {
    std::string text = lines;
    if (text.empty() || text.back() != '\n') text += '\n';
    size_t done = 0;
    // Reads the engine's output while writing: a long script can fill both pipes otherwise, with
    // each side waiting for the other.
    while (done < text.size() && toChild_ >= 0) {
        pollfd p[2] = {{toChild_, POLLOUT, 0}, {fromChild_, POLLIN, 0}};
        int count = fromChild_ >= 0 ? 2 : 1;
        // Ten seconds without movement on either pipe gives up, and the rest of the text is not
        // sent.
        if (poll(p, count, 10000) <= 0) break;
        if (count == 2 && (p[1].revents & (POLLIN | POLLHUP)) != 0) readSome(0);
        if ((p[0].revents & (POLLERR | POLLHUP)) != 0) break;
        if ((p[0].revents & POLLOUT) == 0) continue;
        // The pipe may take only part of the text; done advances by what was written, and the next
        // round continues from there.
        ssize_t n = ::write(toChild_, text.data() + done, std::min<size_t>(text.size() - done, 65536));
        if (n < 0 && errno == EAGAIN) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
}

void EngineProcess::closeInput() {
    if (toChild_ >= 0) close(toChild_);
    // The -1 makes a second call harmless and ends the loop in send.
    toChild_ = -1;
}

bool EngineProcess::readSome(int timeoutMs) {
    if (fromChild_ < 0) return false;
    pollfd p{fromChild_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    ssize_t n = ::read(fromChild_, buffer, sizeof buffer);
    // Zero is the end of the output, and an error is treated alike. Callers tell this from a
    // timeout by fromChild_ being -1.
    if (n <= 0) {
        close(fromChild_);
        fromChild_ = -1;
        return false;
    }
    out_.append(buffer, static_cast<size_t>(n));
    return true;
}

bool EngineProcess::waitFor(const std::string &text, int timeoutMs, size_t from) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Each look starts where the text could first end in what came since the last one, so that a
    // long reply read in many pieces is not searched again from its start each time.
    size_t look = from;
    while (out_.find(text, look) == std::string::npos) {
        // With 10 characters read and a text of 2, look becomes 9, since a match may begin with
        // the last character. The condition keeps the unsigned subtraction from wrapping while the
        // output is still short.
        if (out_.size() + 1 > from + text.size()) look = std::max(from, out_.size() + 1 - text.size());
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || fromChild_ < 0) return false;
        readSome(static_cast<int>(left.count()));
    }
    return true;
}

bool EngineProcess::waitForCount(const std::string &text, int count, int timeoutMs, size_t from) {
    // One deadline covers all the occurrences, not one for each.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (int seen = 0; seen < count; ++seen) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!waitFor(text, static_cast<int>(std::max<long>(left.count(), 0)), from)) return false;
        // The next search starts one character after this hit, so overlapping occurrences count,
        // as in countOf.
        from = out_.find(text, from) + 1;
    }
    return true;
}

size_t EngineProcess::waitForLine(const std::function<bool(const std::string &)> &accept, int timeoutMs, size_t from) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Start of the first line not yet judged; it stays put while that line is incomplete.
    size_t line = from;
    for (;;) {
        // Only whole lines are judged: a line read in two pieces is looked at once it is complete.
        for (size_t end = out_.find('\n', line); end != std::string::npos; end = out_.find('\n', line)) {
            if (accept(out_.substr(line, end - line))) return line;
            line = end + 1;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || fromChild_ < 0) return std::string::npos;
        readSome(static_cast<int>(left.count()));
    }
}

std::string EngineProcess::waitForLine(const std::string &prefix, int timeoutMs, size_t from) {
    size_t at = waitForLine([&](const std::string &line) { return line.rfind(prefix, 0) == 0; }, timeoutMs, from);
    if (at == std::string::npos) return "";
    // The newline is there, because only whole lines are accepted.
    return out_.substr(at, out_.find('\n', at) - at);
}

bool EngineProcess::roundTrip(const std::string &question, const std::string &answer, int timeoutMs) {
    // Taken before sending, because send may already read the answer into the buffer.
    const size_t from = out_.size();
    send(question);
    return waitFor(answer, timeoutMs, from);
}

double EngineProcess::processorMs() const {
    clockid_t clock;
    timespec used{};
    // After the exit the child has been reaped and its pid may belong to another process, so the
    // result is 0.
    if (exited_ || clock_getcpuclockid(pid_, &clock) != 0 || clock_gettime(clock, &used) != 0) return 0;
    return static_cast<double>(used.tv_sec) * 1000.0 + static_cast<double>(used.tv_nsec) / 1e6;
}

int EngineProcess::finish(int timeoutMs) {
    closeInput();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Drains the output before waiting for the exit: an engine blocked on a full pipe could not
    // end.
    while (fromChild_ >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        readSome(static_cast<int>(left.count()));
    }
    for (;;) {
        int status = 0;
        // Does not block, so the deadline still applies; the loop asks again every 5 ms. Asking
        // before the deadline check lets an engine that has already ended report its status even
        // when time is up.
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            exited_ = true;
            // Death by a signal is reported as 128 plus its number, so signal 11 gives 139.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return status_;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            // Set once the child is reaped, so that the destructor does not signal a pid that may
            // have been reused.
            exited_ = true;
            return -1;
        }
        usleep(5000);
    }
}

namespace {

EngineRun talkToTheEnd(EngineProcess &engine, const std::string &script, int timeoutMs) {
    // An empty script is not sent, as send would turn it into a blank line.
    if (!script.empty()) engine.send(script);
    // Must come before the output is copied, since finish reads the last of it.
    int status = engine.finish(timeoutMs);
    return {engine.output(), status};
}

}  // namespace

EngineRun runEngine(const std::string &script, const ScratchDir &dir, const std::vector<std::string> &args,
                    int timeoutMs) {
    EngineProcess engine(dir, args);
    return talkToTheEnd(engine, script, timeoutMs);
}

EngineRun runEngine(const std::string &script, const std::string &workDir, const std::vector<std::string> &args,
                    const std::string &binary, int timeoutMs) {
    EngineProcess engine(binary, workDir, args);
    return talkToTheEnd(engine, script, timeoutMs);
}

std::string withoutStartLines(const std::string &out) {
    // The banner is two lines, the tablebase set-up two more.
    if (out.rfind("Torvane 2.1b\n", 0) != 0) return out;
    size_t at = 0;
    // Each round moves at just past the next newline. Output with fewer than four line ends gives
    // an empty string.
    for (int line = 0; line < 4 && at != std::string::npos; ++line) {
        at = out.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? std::string() : out.substr(at);
}
