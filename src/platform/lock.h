// The one kind of lock the engine uses (a critical section).
#pragma once

#include <mutex>

using Lock = std::mutex;
using LockGuard = std::lock_guard<std::mutex>;
