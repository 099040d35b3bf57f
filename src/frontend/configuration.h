// Values read from torvane.cfg (beside the executable, else in the installed engine's share folder,
// then the user's own) and from the command line.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "search/score.h"
#include "search/skill.h"

inline constexpr const char *CONFIG_FILE_NAME = "torvane.cfg";
inline constexpr int MAX_HASH_EXPONENT = 27;  // 12 x 2^27 bytes is the largest request that fits 32 bits
inline constexpr int64_t DEFAULT_TB_CACHE_BYTES = 4 * 1048576;
inline constexpr int32_t LARGEST_DRAW_SCORE = MATE_RANGE;  // beyond it scores are mates
// The searching threads: the engine thread and its helpers.
inline constexpr int32_t MAX_THREADS = 64;
// 12 pawns in search units: the engine resigns after replies scored below it.
inline constexpr int32_t DEFAULT_RESIGN_SCORE_LIMIT = -4800;

// The settings of the file, the command line and the protocols' options.
struct Configuration {
    // The transposition table is requested as 12 x 2^hashExponent bytes.
    int32_t hashExponent = 0;
    std::string tablebasePath;
    int64_t tablebaseCacheBytes = DEFAULT_TB_CACHE_BYTES;
    // The draw value in search units for the side to move at the root (NULLEVAL x 400).
    int32_t drawScore = 0;
    int32_t useBook = 1;
    int32_t resignEnabled = 1;
    // The evaluation's weights file; empty: the built-in weights.
    std::string weightsFile;
    // xboard's option "Resign Threshold"; read by the engine thread after its search.
    std::atomic<int32_t> resignScoreLimit{DEFAULT_RESIGN_SCORE_LIMIT};
    // The threads that search ("THREADS", "-c", UCI's Threads, xboard's "cores"); read by the
    // engine thread as its search starts, so a change counts from the next search on.
    std::atomic<int32_t> threads{1};
    // A lowered strength: a rating when limitStrength is set, else the level (SKILL_LEVEL_MAX: full
    // strength); the seed of the choice among the best moves, 0 for one from the clock.
    int32_t limitStrength = 0;
    int32_t elo = SKILL_ELO_DEFAULT;
    int32_t skillLevel = SKILL_LEVEL_MAX;
    uint32_t skillSeed = 0;
};

// Reads the configuration file at the path; values it does not set keep their current ones.
// Returns false when the file cannot be opened.
bool readConfigFile(Configuration &config, const std::string &path);
// The configuration file beside the executable, or else the one in the share folder of the prefix
// the executable lies in (platform/module_directory.h); then the user's own, ~/.config/torvane/
// torvane.cfg, whose keys count over both.
void readConfig(Configuration &config);

// Keeps an exponent from "HASHTABLE" or "-h" within what the table request can hold.
int32_t clampHashExponent(long exponent);
// Keeps a thread count within 1 and MAX_THREADS.
int32_t clampThreads(long count);
int64_t tableRequestBytes(const Configuration &config);
// The level the engine plays at (search/skill.h): below SKILL_LEVEL_MAX the strength is lowered.
double playingSkill(const Configuration &config);
