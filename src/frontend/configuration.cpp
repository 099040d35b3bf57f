#include "frontend/configuration.h"

#include <strings.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/clock_settings.h"
#include "notation/line_input.h"
#include "platform/module_directory.h"
#include "platform/user_directories.h"

int32_t clampHashExponent(long exponent) {
    if (exponent < 0) return 0;
    if (exponent > MAX_HASH_EXPONENT) return MAX_HASH_EXPONENT;
    return static_cast<int32_t>(exponent);
}

int32_t clampThreads(long count) {
    if (count < 1) return 1;
    if (count > MAX_THREADS) return MAX_THREADS;
    return static_cast<int32_t>(count);
}

// The 64-bit constant keeps the product from overflowing an int; the exponent must already be
// clamped. Exponent 20 gives 12 x 1048576 = 12582912 bytes.
int64_t tableRequestBytes(const Configuration &config) { return int64_t{12} << config.hashExponent; }

double playingSkill(const Configuration &config) {
    return skillOf(config.limitStrength != 0, config.elo, config.skillLevel);
}

namespace {

bool startsWithKey(const char *line, const char *key) { return strncasecmp(line, key, std::strlen(key)) == 0; }

// The draw value stays a plain score whatever the file says: never one that reads as a mate.
int32_t drawScoreOf(const char *value) {
    // Text without a number counts as 0; "0.5" becomes 200 before the limits apply.
    double score = std::strtod(value, nullptr) * 400;
    // NaN compares false with both limits, so it must leave before the cast, which is undefined
    // for it.
    if (!(score == score)) return 0;  // not a number
    if (score > LARGEST_DRAW_SCORE) return LARGEST_DRAW_SCORE;
    if (score < -LARGEST_DRAW_SCORE) return -LARGEST_DRAW_SCORE;
    return static_cast<int32_t>(score);
}

std::string pathValue(const char *value) {
    while (*value == ' ' || *value == '\t') ++value;
    std::string path(value);
    // The newline goes first, since a carriage return of a CRLF ending stands before it.
    if (!path.empty() && path.back() == '\n') path.pop_back();
    if (!path.empty() && path.back() == '\r') path.pop_back();
    return path;
}

void readConfigLine(Configuration &config, const char *line) {
    while (*line == ' ' || *line == '\t') ++line;
    if (*line == ';') return;
    const char *equals = std::strchr(line, '=');
    if (equals == nullptr) return;
    const char *value = equals + 1;
    if (startsWithKey(line, "HASHTABLE")) {
        config.hashExponent = clampHashExponent(std::strtol(value, nullptr, 10));
    } else if (startsWithKey(line, "TABLEBASE")) {
        config.tablebasePath = pathValue(value);
    } else if (startsWithKey(line, "NULLEVAL")) {
        config.drawScore = drawScoreOf(value);
    } else if (startsWithKey(line, "TB_CACHE_SIZE")) {
        // Kept with its sign: the tablebase set-up clamps it to its own range.
        const int64_t megabytes = clampValue(std::strtol(value, nullptr, 10), -(1 << 30), 1 << 30);
        config.tablebaseCacheBytes = megabytes * 1048576;
    } else if (startsWithKey(line, "USE_BOOK")) {
        config.useBook = clampToInt32(std::strtol(value, nullptr, 10));
    } else if (startsWithKey(line, "THREADS")) {
        config.threads.store(clampThreads(std::strtol(value, nullptr, 10)));
    } else if (startsWithKey(line, "WEIGHTS_FILE")) {
        config.weightsFile = pathValue(value);
    } else if (startsWithKey(line, "LIMIT_STRENGTH")) {
        config.limitStrength = std::strtol(value, nullptr, 10) != 0 ? 1 : 0;
    } else if (startsWithKey(line, "ELO")) {
        config.elo = clampValue(std::strtol(value, nullptr, 10), SKILL_ELO_MIN, SKILL_ELO_MAX);
    } else if (startsWithKey(line, "SKILL_LEVEL")) {
        config.skillLevel = clampValue(std::strtol(value, nullptr, 10), 0, SKILL_LEVEL_MAX);
    } else if (startsWithKey(line, "SKILL_SEED")) {
        config.skillSeed = static_cast<uint32_t>(clampValue(std::strtol(value, nullptr, 10), 0, INT32_MAX));
    } else if (startsWithKey(line, "RESIGN")) {
        config.resignEnabled = std::strtol(value, nullptr, 10) != 0 ? 1 : 0;
    }
}

}  // namespace

bool readConfigFile(Configuration &config, const std::string &path) {
    std::FILE *file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return false;
    // Whole lines, however long, so that the rest of a long comment is never read as a setting.
    std::string line;
    while (readLine(file, line)) readConfigLine(config, line.c_str());
    std::fclose(file);
    return true;
}

void readConfig(Configuration &config) {
    // The file beside the executable, as a build folder holds it; else an installed engine's own.
    if (!readConfigFile(config, moduleDirectory() + CONFIG_FILE_NAME))
        readConfigFile(config, shareDirectory() + CONFIG_FILE_NAME);
    // The user's own file last, so that each key it sets counts over the engine's.
    const std::string user = userConfigDirectory();
    if (!user.empty()) readConfigFile(config, user + CONFIG_FILE_NAME);
}
