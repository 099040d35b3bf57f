/*
 * Runs a body on a POSIX thread with a chosen stack size. Both ways of starting go through create,
 * which hands the body and its argument to the new thread in a heap block that trampoline frees. A
 * joinable thread's handle is kept as raw bytes and means something only while started_ is true.
 */
#include "platform/thread.h"

#include <pthread.h>

#include <climits>
#include <cstring>

namespace {
struct Start {
    ThreadBody body;
    void *argument;
};

void *trampoline(void *raw) {
    Start start = *static_cast<Start *>(raw);
    delete static_cast<Start *>(raw);
    start.body(start.argument);
    return nullptr;
}

bool create(ThreadBody body, void *argument, size_t stackBytes, bool detached, pthread_t &thread) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    // pthread_attr_setstacksize refuses a size below PTHREAD_STACK_MIN, so smaller requests are
    // raised to it.
    if (stackBytes < static_cast<size_t>(PTHREAD_STACK_MIN)) stackBytes = static_cast<size_t>(PTHREAD_STACK_MIN);
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_attr_setdetachstate(&attributes, detached ? PTHREAD_CREATE_DETACHED : PTHREAD_CREATE_JOINABLE);
    auto *start = new Start{body, argument};
    int failed = pthread_create(&thread, &attributes, trampoline, start);
    pthread_attr_destroy(&attributes);
    if (failed) {
        // No thread has taken over the block, so it is freed here; after a successful start it
        // belongs to trampoline.
        delete start;
        return false;
    }
    return true;
}

static_assert(sizeof(pthread_t) <= sizeof(uintptr_t), "a thread handle fits the joinable thread's word");
}  // namespace

bool startThread(ThreadBody body, void *argument, size_t stackBytes) {
    pthread_t thread;
    return create(body, argument, stackBytes, true, thread);
}

JoinableThread::~JoinableThread() { join(); }

bool JoinableThread::start(ThreadBody body, void *argument, size_t stackBytes) {
    if (started_) return false;
    pthread_t thread;
    if (!create(body, argument, stackBytes, false, thread)) return false;
    std::memcpy(&handle_, &thread, sizeof thread);
    started_ = true;
    return true;
}

void JoinableThread::join() {
    if (!started_) return;
    pthread_t thread;
    std::memcpy(&thread, &handle_, sizeof thread);
    pthread_join(thread, nullptr);
    started_ = false;
}
