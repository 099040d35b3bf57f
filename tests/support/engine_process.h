// Runs the real engine binary as a child with piped standard input and output, in a scratch
// directory, so that dialogues can be scripted and a hang fails the test instead of blocking.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// How long a dialogue waits for a reply it expects before the test fails: long enough for a machine
// with every core busy, since only a hang should ever reach it.
inline constexpr int WAIT_MS = 60000;

// A fresh directory under the system's temporary folder, removed with its contents on destruction.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    void write(const std::string &name, const std::string &text) const;
    std::string read(const std::string &name) const;
    // Copies the built engine (and nothing beside it) into this directory once; returns its path.
    std::string copyEngine() const;

private:
    std::string path_;
};

// The engine as the build left it (or the binary TORVANE_TEST_ENGINE names). Tests never start it
// where it lies: the configuration, book and tablebase path that scripts/run.sh puts beside it would
// change what they see.
std::string engineBinary();

class EngineProcess {
public:
    // Starts a copy of the engine placed in dir, with dir as its working directory: the engine
    // sees only what the test put there.
    explicit EngineProcess(const ScratchDir &dir, const std::vector<std::string> &args = {});
    // Starts the binary in workDir with the given arguments; argv[0] is "torvane" so that the game
    // log is written as torvane.log in the working directory. Given engineBinary(), it starts a copy
    // in an empty directory of its own instead.
    EngineProcess(const std::string &binary, const std::string &workDir, const std::vector<std::string> &args = {});
    ~EngineProcess();
    EngineProcess(const EngineProcess &) = delete;
    EngineProcess &operator=(const EngineProcess &) = delete;

    void send(const std::string &lines);  // a "\n" is added when missing
    void closeInput();
    // Waits until the output holds the text (after position from); false on timeout or exit.
    bool waitFor(const std::string &text, int timeoutMs = WAIT_MS, size_t from = 0);
    // Waits until the text has occurred count times after position from.
    bool waitForCount(const std::string &text, int count, int timeoutMs = WAIT_MS, size_t from = 0);
    // Waits for a whole line after position from that the test accepts; returns where it starts, or
    // std::string::npos on timeout or exit. Lines are taken to start at from.
    size_t waitForLine(const std::function<bool(const std::string &)> &accept, int timeoutMs = WAIT_MS,
                       size_t from = 0);
    // The first whole line after position from that begins with the prefix, without its line end;
    // empty on timeout or exit.
    std::string waitForLine(const std::string &prefix, int timeoutMs = WAIT_MS, size_t from = 0);
    // Sends the question ("isready", "ping N") and waits for its answer after all output so far. The
    // engine reads its input in order, so whatever it was going to print in reply to the lines before
    // the question, or at once, has been printed by then.
    bool roundTrip(const std::string &question, const std::string &answer, int timeoutMs = WAIT_MS);
    // Closes the input, waits for the exit; returns the exit status, or -1 on timeout (then killed).
    int finish(int timeoutMs = 10000);
    const std::string &output() const { return out_; }
    // The processor time the engine's threads have used so far, in milliseconds: what a timed test
    // can hold its search to when the machine is busy with other work.
    double processorMs() const;

private:
    void start(const std::string &binary, const std::string &workDir, const std::vector<std::string> &args);
    bool readSome(int timeoutMs);
    std::unique_ptr<ScratchDir> engineDir_;  // holds the copy of the build's engine, when made here
    int pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    bool exited_ = false;
    int status_ = -1;
    std::string out_;
};

struct EngineRun {
    std::string out;
    int status;
};

// Feeds the whole script, closes the input and collects everything printed until the engine ends:
// a copy of the engine in dir, or the binary in workDir (as EngineProcess starts them).
EngineRun runEngine(const std::string &script, const ScratchDir &dir, const std::vector<std::string> &args = {},
                    int timeoutMs = WAIT_MS);
EngineRun runEngine(const std::string &script, const std::string &workDir, const std::vector<std::string> &args = {},
                    const std::string &binary = engineBinary(), int timeoutMs = WAIT_MS);

// The output with the banner and tablebase lines removed, for comparing dialogues.
std::string withoutStartLines(const std::string &out);
