// The glue between the search and the tablebase probing kit.
#pragma once

#include <cstdint>
#include <string>

extern int32_t tbMaxPieces;
extern int32_t tbReady;

// Initialises the tables in the path with a cache of the given bytes; prints "TbPath=<...>" and "InitTb=n".
int tbInit(const std::string &path, int64_t cacheBytes);
void tbRelease();
