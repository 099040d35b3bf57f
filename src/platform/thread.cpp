#include "platform/thread.h"

#include <pthread.h>

#include <climits>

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
}  // namespace

bool startThread(ThreadBody body, void *argument, size_t stackBytes) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    if (stackBytes < static_cast<size_t>(PTHREAD_STACK_MIN)) stackBytes = static_cast<size_t>(PTHREAD_STACK_MIN);
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    auto *start = new Start{body, argument};
    pthread_t thread;
    int failed = pthread_create(&thread, &attributes, trampoline, start);
    pthread_attr_destroy(&attributes);
    if (failed) {
        delete start;
        return false;
    }
    return true;
}
