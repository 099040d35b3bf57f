/*
 * Runs each timer on its own thread, which sleeps on a condition variable until the next deadline
 * or a stop. The registry owns the timers by id; killing one takes it out, sets its flag, wakes
 * the thread and joins it before the memory goes.
 */
#include "platform/periodic_timer.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {
struct Timer {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;
};

std::mutex registryMutex;
std::map<int, std::unique_ptr<Timer>> registry;
int nextId = 1;

void run(Timer *timer, uint32_t periodMs, TimerCallback callback, void *context) {
    auto period = std::chrono::milliseconds(periodMs);
    // Deadlines advance by the period from the start, so ticks do not drift.
    auto deadline = std::chrono::steady_clock::now() + period;
    std::unique_lock<std::mutex> guard(timer->mutex);
    for (;;) {
        if (timer->wake.wait_until(guard, deadline, [timer] { return timer->stop; })) return;
        // Unlocked during the callback, so that a kill can set the flag meanwhile.
        guard.unlock();
        callback(context);
        guard.lock();
        // After a slow callback the missed ticks follow at once: with 100 ms and a first call
        // lasting 250, those due at 200 and 300 run back to back.
        deadline += period;
    }
}
}  // namespace

int startPeriodicTimer(uint32_t periodMs, TimerCallback callback, void *context) {
    if (periodMs == 0 || callback == nullptr) return 0;
    auto timer = std::make_unique<Timer>();
    Timer *raw = timer.get();
    try {
        raw->thread = std::thread(run, raw, periodMs, callback, context);
    } catch (...) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(registryMutex);
    int id = nextId++;
    if (nextId <= 0) nextId = 1;
    registry[id] = std::move(timer);
    return id;
}

void killPeriodicTimer(int timerId) {
    std::unique_ptr<Timer> timer;
    {
        std::lock_guard<std::mutex> guard(registryMutex);
        auto found = registry.find(timerId);
        if (found == registry.end()) return;
        // Ownership leaves the registry here, so a second kill of this id returns early.
        timer = std::move(found->second);
        registry.erase(found);
    }
    {
        std::lock_guard<std::mutex> guard(timer->mutex);
        timer->stop = true;
    }
    timer->wake.notify_all();
    if (timer->thread.joinable()) timer->thread.join();
}
