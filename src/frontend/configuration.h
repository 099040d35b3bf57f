// Values read from torvane.cfg beside the executable and from the command line.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int MAX_HASH_EXPONENT = 27;  // 12 x 2^27 bytes is the largest request that fits 32 bits
inline constexpr int64_t DEFAULT_TB_CACHE_BYTES = 4 * 1048576;
inline constexpr int32_t LARGEST_DRAW_SCORE = 32000;  // beyond it scores are mates

// The transposition table is requested as 12 x 2^hashExponent bytes.
extern int32_t hashExponent;
extern std::string tablebasePath;
extern int64_t tablebaseCacheBytes;

// Reads the configuration file at the path; values it does not set keep their current ones.
// Returns false when the file cannot be opened.
bool readConfigFile(const std::string &path);
// The configuration file beside the executable.
void readConfig();

// Keeps an exponent from "HASHTABLE" or "-h" within what the table request can hold.
int32_t clampHashExponent(long exponent);
int64_t tableRequestBytes();
