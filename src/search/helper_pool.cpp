#include "search/helper_pool.h"

#include "platform/clock.h"

struct HelperPool::Helper {
    HelperPool *pool = nullptr;
    int index = 0;  // 0 for the first helper
    SearchContext ctx;
    JoinableThread thread;
};

HelperPool::HelperPool() = default;

HelperPool::~HelperPool() { stop(); }

int HelperPool::start(int count, const HelperStart &job) {
    stop();
    if (count > MAX_HELPERS) count = MAX_HELPERS;
    job_ = job;
    stop_.store(0);
    count_.store(0, std::memory_order_release);
    int started = 0;
    for (int i = 0; i < count; ++i) {
        if (!helpers_[i]) {
            helpers_[i] = std::make_unique<Helper>();
            helpers_[i]->pool = this;
            helpers_[i]->index = i;
        }
        Helper &h = *helpers_[i];
        h.ctx.nodeCount.store(0);
        if (!h.thread.start(run, &h, TORVANE_ENGINE_STACK)) break;
        started = i + 1;
        count_.store(started, std::memory_order_release);
    }
    return started;
}

void HelperPool::stop() {
    stop_.store(1);
    const int n = count_.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) helpers_[i]->thread.join();
}

uint64_t HelperPool::nodes() const {
    uint64_t total = 0;
    const int n = count_.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) total += helpers_[i]->ctx.nodeCount.load(std::memory_order_relaxed);
    return total;
}

void HelperPool::run(void *raw) {
    Helper &h = *static_cast<Helper *>(raw);
    HelperPool &pool = *h.pool;
    while (pool.stop_.load() == 0) sleepMs(1);
}

uint64_t searchNodes(const SearchContext &ctx) {
    const uint64_t own = ctx.nodeCount.load(std::memory_order_relaxed);
    return ctx.helpers != nullptr ? own + ctx.helpers->nodes() : own;
}
