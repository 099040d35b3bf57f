// Threads with a stack of a given size: detached ones, whose body ends the thread by returning, and
// joinable ones, which their owner waits for.
#pragma once

#include <cstddef>
#include <cstdint>

using ThreadBody = void (*)(void *argument);

// Returns true when the thread was started.
bool startThread(ThreadBody body, void *argument, size_t stackBytes);

// A thread that its owner starts and then waits for; one run at a time.
class JoinableThread {
public:
    JoinableThread() = default;
    JoinableThread(const JoinableThread &) = delete;
    JoinableThread &operator=(const JoinableThread &) = delete;
    // Waits for a thread still running.
    ~JoinableThread();

    // Returns true when the thread was started; false also while the last run was not joined.
    bool start(ThreadBody body, void *argument, size_t stackBytes);
    // Waits until the body has returned; nothing when no run was started.
    void join();
    bool started() const { return started_; }

private:
    uintptr_t handle_ = 0;
    bool started_ = false;
};
