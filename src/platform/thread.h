// A detached thread with a stack of a given size; the body ends the thread by returning.
#pragma once

#include <cstddef>

using ThreadBody = void (*)(void *argument);

// Returns true when the thread was started.
bool startThread(ThreadBody body, void *argument, size_t stackBytes);
