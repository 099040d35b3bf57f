#include "tablebase/tablebase_glue.h"

#include <cstdio>

// Placeholder until the probing kit exists: no tables.
int32_t tbMaxPieces = 0;
int32_t tbReady = 0;

int tbInit(const std::string &path, int64_t) {
    std::printf("TbPath=<%s>\nInitTb=%d\n", path.c_str(), 0);
    std::fflush(stdout);
    return 0;
}

void tbRelease() { tbReady = 0; }
