#include "frontend/shared_flags.h"

std::atomic<int32_t> engineBusy{0};
std::atomic<int32_t> stopRequested{0};

std::atomic<int32_t> postThinking{0};

std::atomic<int32_t> analyzeMode{0};
int32_t useBook = 1;
int32_t drawScore = 0;
