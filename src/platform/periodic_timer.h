// A periodic timer whose callback runs on a thread of its own until the timer is stopped.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// Called with the context the timer was started with.
using TimerCallback = void (*)(void *context);

// Each timer owns its thread: stopping or destroying it ends the ticks and waits for the thread.
class PeriodicTimer {
public:
    PeriodicTimer() = default;
    ~PeriodicTimer() { stop(); }
    PeriodicTimer(const PeriodicTimer &) = delete;
    PeriodicTimer &operator=(const PeriodicTimer &) = delete;

    // Calls back every periodMs from now on, after stopping what ran before; false when the thread
    // could not be created (or for a period of 0 or no callback), and then nothing runs.
    bool start(uint32_t periodMs, TimerCallback callback, void *context);
    // Stops the ticks and waits for the thread; never call it from inside the callback. Nothing
    // when no timer runs.
    void stop();

private:
    void run(uint32_t periodMs, TimerCallback callback, void *context);

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};
