// What a thread waits on until a condition on atomics that other threads change holds: those
// threads raise the signal after each change. The raise takes the signal's lock, so a change made
// between the waiter's look and its sleep wakes it rather than being missed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class WakeSignal {
public:
    // Returns once ready() holds.
    template <typename Ready>
    void wait(Ready ready) {
        std::unique_lock<std::mutex> guard(lock_);
        wake_.wait(guard, ready);
    }
    // Returns once ready() holds or the milliseconds have passed; whether it holds.
    template <typename Ready>
    bool waitFor(int64_t milliseconds, Ready ready) {
        std::unique_lock<std::mutex> guard(lock_);
        return wake_.wait_for(guard, std::chrono::milliseconds(milliseconds), ready);
    }
    // Wakes every waiter to look again; called after the change it is to see.
    void raise() {
        { std::lock_guard<std::mutex> guard(lock_); }
        wake_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable wake_;
};
