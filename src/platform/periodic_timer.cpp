#include "platform/periodic_timer.h"

#include <chrono>

void PeriodicTimer::run(uint32_t periodMs, TimerCallback callback, void *context) {
    auto period = std::chrono::milliseconds(periodMs);
    // Deadlines advance by the period from the start, so ticks do not drift.
    auto deadline = std::chrono::steady_clock::now() + period;
    std::unique_lock<std::mutex> guard(mutex_);
    for (;;) {
        if (wake_.wait_until(guard, deadline, [this] { return stopping_; })) return;
        guard.unlock();
        callback(context);
        guard.lock();
        deadline += period;
    }
}

bool PeriodicTimer::start(uint32_t periodMs, TimerCallback callback, void *context) {
    stop();
    if (periodMs == 0 || callback == nullptr) return false;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = false;
    }
    try {
        thread_ = std::thread(&PeriodicTimer::run, this, periodMs, callback, context);
    } catch (...) {
        return false;
    }
    return true;
}

void PeriodicTimer::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}
