// An engine as a child process: its command run through the shell in a working directory of its
// own, with pipes on its standard input, output and error that the runner reads without blocking.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Starts "exec COMMAND" under /bin/sh in dir (empty: the runner's own); false with the reason.
    bool start(const std::string &command, const std::string &dir, std::string &error);
    bool started() const { return pid_ > 0; }
    // False when the child can no longer read (it has ended or closed its input).
    bool writeLine(const std::string &line);
    // Descriptors to poll: the output, then the error stream (-1 once closed).
    int outputFd() const { return out_; }
    int errorFd() const { return err_; }
    // Reads what is waiting on the descriptor and appends its whole lines; false at its end.
    bool readOutput(std::vector<std::string> &lines) { return readInto(out_, outBuffer_, lines); }
    bool readError(std::vector<std::string> &lines) { return readInto(err_, errBuffer_, lines); }
    // Whether the child has ended (reaps it; exitStatus then tells how).
    bool exited();
    int exitStatus() const { return status_; }
    // Closes its input, waits up to graceMs for it to end, then kills it.
    void stop(int graceMs);

private:
    bool readInto(int &fd, std::string &buffer, std::vector<std::string> &lines);
    void closeAll();

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string outBuffer_, errBuffer_;
    bool reaped_ = false;
    int status_ = 0;
};

// The exit status as words: "exit 3", "signal 11 (Segmentation fault)".
std::string describeExit(int status);
