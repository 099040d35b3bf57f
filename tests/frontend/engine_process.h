// Runs the real engine binary as a child with piped standard input and output, in a scratch
// directory, so that dialogues can be scripted and a hang fails the test instead of blocking.
#pragma once

#include <string>
#include <vector>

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
    // Copies the built engine (and nothing beside it) into this directory; returns its path.
    std::string copyEngine() const;

private:
    std::string path_;
};

std::string engineBinary();

class EngineProcess {
public:
    // Starts the binary with the given arguments; argv[0] is "torvane" so that the game log is
    // written as torvane.log in the working directory.
    EngineProcess(const std::string &binary, const std::string &workDir,
                  const std::vector<std::string> &args = {});
    ~EngineProcess();
    EngineProcess(const EngineProcess &) = delete;
    EngineProcess &operator=(const EngineProcess &) = delete;

    void send(const std::string &lines);  // a "\n" is added when missing
    void closeInput();
    // Waits until the output holds the text (after position from); false on timeout or exit.
    bool waitFor(const std::string &text, int timeoutMs = 10000, size_t from = 0);
    // Closes the input, waits for the exit; returns the exit status, or -1 on timeout (then killed).
    int finish(int timeoutMs = 10000);
    const std::string &output() const { return out_; }
    // Reads what arrived within the time without waiting for anything in particular.
    void drain(int milliseconds);

private:
    bool readSome(int timeoutMs);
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

// Feeds the whole script, closes the input and collects everything printed until the engine ends.
EngineRun runEngine(const std::string &script, const std::string &workDir,
                    const std::vector<std::string> &args = {}, const std::string &binary = engineBinary(),
                    int timeoutMs = 20000);

// The output with the banner and tablebase lines removed, for comparing dialogues.
std::string withoutStartLines(const std::string &out);
