/*
 * Runs a child process over three pipes and collects what it prints as lines. start makes the
 * pipes and forks; the reading functions then take what is waiting without blocking, while writes
 * to the child may block. exited reaps the child at most once, and stop closes the pipes and frees
 * the object for another start. The last exit status stays readable after stop.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/clock.h"

namespace {

// Sets the descriptor to -1, so a second close does nothing and cannot hit a number that has been
// given out again.
void closeFd(int &fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

ChildProcess::~ChildProcess() {
    if (started()) stop(0);
}

// An earlier child must be stopped first, since its pid and descriptors are overwritten here.
bool ChildProcess::start(const std::string &command, const std::string &dir, std::string &error) {
    int in[2], out[2], err[2];
    // Close-on-exec keeps these pipe ends out of children started later. A copy of the write end
    // held by another child would keep this one from ever seeing the end of its input.
    if (::pipe2(in, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
        return false;
    }
    // Everything the child needs is made before the fork: after it only system calls are safe.
    const std::string shellCommand = "exec " + command;
    // With exec the engine takes the shell's place, so pid_ is the engine itself and a kill
    // reaches it.
    const char *argv[] = {"/bin/sh", "-c", shellCommand.c_str(), nullptr};
    const char *chdirTo = dir.empty() ? nullptr : dir.c_str();
    pid_t pid = ::fork();
    if (pid < 0) {
        error = std::strerror(errno);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        return false;
    }
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::signal(SIGPIPE, SIG_DFL);
        if (chdirTo != nullptr && ::chdir(chdirTo) != 0) {
            const char message[] = "cannot enter the engine's directory\n";
            [[maybe_unused]] ssize_t n = ::write(2, message, sizeof message - 1);
            ::_exit(126);
        }
        ::execv("/bin/sh", const_cast<char *const *>(argv));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    ::fcntl(out_, F_SETFL, ::fcntl(out_, F_GETFL) | O_NONBLOCK);
    ::fcntl(err_, F_SETFL, ::fcntl(err_, F_GETFL) | O_NONBLOCK);
    // State left from an earlier child is cleared, so its half-read line or exit status cannot
    // show up in this run.
    pid_ = pid;
    reaped_ = false;
    status_ = 0;
    outBuffer_.clear();
    errBuffer_.clear();
    return true;
}

// A child that has gone is reported as false only if the runner ignores SIGPIPE; by default that
// signal would end the runner.
bool ChildProcess::writeLine(const std::string &line) {
    if (in_ < 0) return false;
    std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(in_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            closeFd(in_);
            return false;
        }
        // A pipe may take only part of the text, so the loop goes on from where the write stopped.
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ChildProcess::readInto(int &fd, std::string &buffer, std::vector<std::string> &lines) {
    if (fd < 0) return false;
    char chunk[4096];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            buffer.append(chunk, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Nothing more is waiting for now. This depends on O_NONBLOCK, set in start; without it
        // the read would hang here.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // The end: a last line without its newline still counts.
        if (!buffer.empty()) lines.push_back(buffer);
        buffer.clear();
        closeFd(fd);
        return false;
    }
    // Text after the last newline stays in the buffer for the next call: ab, newline, cd gives the
    // line ab and keeps cd.
    size_t start = 0;
    for (size_t newline; (newline = buffer.find('\n', start)) != std::string::npos; start = newline + 1) {
        std::string line = buffer.substr(start, newline - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    buffer.erase(0, start);
    return true;
}

bool ChildProcess::exited() {
    if (pid_ <= 0) return true;
    // Once reaped, the pid may belong to another process, so it must not be waited for again.
    if (reaped_) return true;
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        reaped_ = true;
        status_ = status;
    }
    return reaped_;
}

void ChildProcess::stop(int graceMs) {
    if (pid_ <= 0) return;
    // An engine that reads to the end of its input can now leave by itself. With graceMs 0 there
    // is no wait, and a child still running is killed at once.
    closeFd(in_);
    const int64_t until = monotonicMs() + graceMs;
    while (!exited() && monotonicMs() < until) sleepMs(5);
    if (!exited()) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        if (::waitpid(pid_, &status, 0) == pid_) status_ = status;
        reaped_ = true;
    }
    closeAll();
    // From here started() is false, but status_ is kept for the caller.
    pid_ = -1;
}

void ChildProcess::closeAll() {
    closeFd(in_);
    closeFd(out_);
    closeFd(err_);
}

std::string describeExit(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        const char *name = strsignal(WTERMSIG(status));
        return "signal " + std::to_string(WTERMSIG(status)) + (name ? std::string(" (") + name + ")" : "");
    }
    return "status " + std::to_string(status);
}
