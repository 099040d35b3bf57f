#include "frontend/uci_options.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "book/book_file.h"
#include "frontend/clock_settings.h"
#include "frontend/command_loop.h"
#include "frontend/configuration.h"
#include "frontend/engine.h"
#include "frontend/engine_thread.h"
#include "frontend/weights_choice.h"
#include "platform/free_text.h"
#include "search/transposition_table.h"
#include "tablebase/tablebase_glue.h"

namespace {

constexpr int64_t MEBIBYTE = 1048576;

struct UciOption {
    const char *name;
    // What follows "type " in the option's line, with the value in use as the default.
    std::string (*describe)(const Engine &engine);
    void (*apply)(Engine &engine, const std::string &value);
};

// Interfaces show an empty string default as "<empty>" and may send it back so.
std::string stringDefault(const std::string &value) { return value.empty() ? "<empty>" : value; }
std::string stringValue(const std::string &value) { return value == "<empty>" ? std::string() : value; }

// A check value: 1 for "true", 0 for "false", -1 for anything else (which changes nothing).
int checkValue(const std::string &value) {
    if (strcasecmp(value.c_str(), "true") == 0) return 1;
    if (strcasecmp(value.c_str(), "false") == 0) return 0;
    return -1;
}

std::string spin(int64_t value, int64_t low, int64_t high) {
    return "spin default " + std::to_string(value) + " min " + std::to_string(low) + " max " + std::to_string(high);
}

// The table grows in powers of two: what the largest request gets is the most the machine serves.
int64_t largestHashMegabytes() {
    return TranspositionTable::bytesFor(int64_t{MAX_TABLE_MEGABYTES} * MEBIBYTE) / MEBIBYTE;
}

// The advertised minimum: below it the table would shrink to its 8 entries.
constexpr long HASH_MIN_MEGABYTES = 1;

std::string describeHash(const Engine &engine) {
    // A table below 1 MiB (the 8 entries of a start without configuration) still shows as 1.
    int64_t inUse = std::max<int64_t>(1, engine.tables.transposition.bytes() / MEBIBYTE);
    return spin(inUse, HASH_MIN_MEGABYTES, std::max<int64_t>(HASH_MIN_MEGABYTES, largestHashMegabytes()));
}

void applyHash(Engine &engine, const std::string &value) {
    char *end = nullptr;
    long megabytes = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || end == value.c_str() || *end != '\0') {
        engine.freeText.printf("Hash value %s is not a number: the table takes the minimum, %ld MiB", value.c_str(),
                               HASH_MIN_MEGABYTES);
        megabytes = HASH_MIN_MEGABYTES;
    }
    resizeTableMegabytes(engine, std::max(megabytes, HASH_MIN_MEGABYTES));
}

std::string describeButton(const Engine &) { return "button"; }

void applyClearHash(Engine &engine, const std::string &) {
    // As a new game clears them, so that the next search starts from nothing it learnt before.
    clearTables(engine.tables);
}

// The interface ponders through "go ponder" and "ponderhit"; the option only tells it may.
std::string describePonder(const Engine &) { return "check default false"; }
void acceptValue(Engine &, const std::string &) {}

std::string describeOwnBook(const Engine &engine) {
    return std::string("check default ") + (engine.config.useBook != 0 ? "true" : "false");
}

void applyOwnBook(Engine &engine, const std::string &value) {
    int on = checkValue(value);
    if (on >= 0) engine.config.useBook = on;
}

std::string describeBookFile(const Engine &engine) {
    const std::string &chosen = engine.book.chosenFile;
    return "string default " + (chosen.empty() ? defaultBookFileName() : chosen);
}

void applyBookFile(Engine &engine, const std::string &value) {
    std::string name = stringValue(value);
    engine.book.chosenFile = bookFileChoice(name);
    std::string inUse = bookFileInUse(engine.book.chosenFile);
    if (inUse.empty()) {
        engine.freeText.printf("book file not found: %s", (name.empty() ? defaultBookFileName() : name).c_str());
        return;
    }
    long positions = 0;
    if (std::FILE *file = std::fopen(inUse.c_str(), "rb")) {
        if (std::fseek(file, 0, SEEK_END) == 0) positions = std::ftell(file) / 100;
        std::fclose(file);
    }
    engine.freeText.printf("book file %s: %ld positions", inUse.c_str(), positions);
}

std::string describeTbPath(const Engine &engine) {
    return "string default " + stringDefault(engine.config.tablebasePath);
}

// As "egtpath" does; the tables' own lines (the path and the count found) report the outcome.
void reinitialiseTables(Engine &engine) {
    tbRelease();
    tbInit(engine.config.tablebasePath, engine.config.tablebaseCacheBytes, engine.freeText);
}

void applyTbPath(Engine &engine, const std::string &value) {
    engine.config.tablebasePath = stringValue(value);
    reinitialiseTables(engine);
}

std::string describeTbCache(const Engine &engine) {
    return spin(tbClampCacheBytes(engine.config.tablebaseCacheBytes) / MEBIBYTE, TB_CACHE_MIN / MEBIBYTE,
                TB_CACHE_MAX / MEBIBYTE);
}

void applyTbCache(Engine &engine, const std::string &value) {
    long megabytes =
        clampValue(std::strtol(value.c_str(), nullptr, 10), TB_CACHE_MIN / MEBIBYTE, TB_CACHE_MAX / MEBIBYTE);
    engine.config.tablebaseCacheBytes = megabytes * MEBIBYTE;
    // The cache is handed over at initialisation: a new size counts from the next search on.
    reinitialiseTables(engine);
}

// The margin kept from every budget for the interface's own delay in passing the move on.
constexpr int64_t MOVE_OVERHEAD_MAX_MS = 5000;
std::string describeMoveOverhead(const Engine &engine) {
    return spin(engine.clock.moveOverheadMs, 0, MOVE_OVERHEAD_MAX_MS);
}
void applyMoveOverhead(Engine &engine, const std::string &value) {
    engine.clock.moveOverheadMs = clampValue(std::strtol(value.c_str(), nullptr, 10), 0, MOVE_OVERHEAD_MAX_MS);
}

constexpr int MULTI_PV_MAX = 64;
std::string describeMultiPv(const Engine &engine) { return spin(engine.multiPv, 1, MULTI_PV_MAX); }
void applyMultiPv(Engine &engine, const std::string &value) {
    engine.multiPv = clampValue(std::strtol(value.c_str(), nullptr, 10), 1, MULTI_PV_MAX);
}

std::string describeThreads(const Engine &engine) { return spin(engine.config.threads.load(), 1, MAX_THREADS); }
void applyThreads(Engine &engine, const std::string &value) {
    engine.config.threads.store(clampThreads(std::strtol(value.c_str(), nullptr, 10)));
}

std::string describeWeightsFile(const Engine &engine) {
    return "string default " + stringDefault(engine.config.weightsFile);
}
void applyWeightsFile(Engine &engine, const std::string &value) { chooseWeightsFile(engine, stringValue(value)); }

std::string describeLimitStrength(const Engine &engine) {
    return std::string("check default ") + (engine.config.limitStrength != 0 ? "true" : "false");
}
void applyLimitStrength(Engine &engine, const std::string &value) {
    int on = checkValue(value);
    if (on >= 0) engine.config.limitStrength = on;
}

std::string describeElo(const Engine &engine) { return spin(engine.config.elo, SKILL_ELO_MIN, SKILL_ELO_MAX); }
void applyElo(Engine &engine, const std::string &value) {
    engine.config.elo = clampValue(std::strtol(value.c_str(), nullptr, 10), SKILL_ELO_MIN, SKILL_ELO_MAX);
}

std::string describeSkillLevel(const Engine &engine) { return spin(engine.config.skillLevel, 0, SKILL_LEVEL_MAX); }
void applySkillLevel(Engine &engine, const std::string &value) {
    engine.config.skillLevel = clampValue(std::strtol(value.c_str(), nullptr, 10), 0, SKILL_LEVEL_MAX);
}

std::string describeSkillSeed(const Engine &engine) { return spin(engine.config.skillSeed, 0, INT32_MAX); }
void applySkillSeed(Engine &engine, const std::string &value) {
    engine.config.skillSeed = static_cast<uint32_t>(clampValue(std::strtol(value.c_str(), nullptr, 10), 0, INT32_MAX));
}

// Chess960: castling as the king taking its own rook, FEN castling fields by rook file, no book.
std::string describeChess960(const Engine &engine) {
    return std::string("check default ") + (engine.game.castlingRooks.chess960 ? "true" : "false");
}
void applyChess960(Engine &engine, const std::string &value) {
    int on = checkValue(value);
    if (on >= 0) engine.game.castlingRooks.chess960 = on != 0;
}

// Analysis already leaves the book aside and searches without a clock: nothing to change.
std::string describeAnalyseMode(const Engine &) { return "check default false"; }

const UciOption OPTIONS[] = {
    {"Hash", describeHash, applyHash},
    {"Clear Hash", describeButton, applyClearHash},
    {"Ponder", describePonder, acceptValue},
    {"OwnBook", describeOwnBook, applyOwnBook},
    {"BookFile", describeBookFile, applyBookFile},
    {"GaviotaTbPath", describeTbPath, applyTbPath},
    {"GaviotaTbCache", describeTbCache, applyTbCache},
    {"Move Overhead", describeMoveOverhead, applyMoveOverhead},
    {"MultiPV", describeMultiPv, applyMultiPv},
    {"Threads", describeThreads, applyThreads},
    {"UCI_AnalyseMode", describeAnalyseMode, acceptValue},
    {"UCI_Chess960", describeChess960, applyChess960},
    {"WeightsFile", describeWeightsFile, applyWeightsFile},
    {"UCI_LimitStrength", describeLimitStrength, applyLimitStrength},
    {"UCI_Elo", describeElo, applyElo},
    {"Skill Level", describeSkillLevel, applySkillLevel},
    {"Skill Seed", describeSkillSeed, applySkillSeed},
};

// The words of the line after "SETOPTION": the name runs from "name" to "value", the value is
// the rest of the line as it was written.
bool splitSetOption(const std::string &line, std::string &name, std::string &value) {
    std::istringstream words(line.substr(9));
    std::string word;
    if (!(words >> word) || strcasecmp(word.c_str(), "name") != 0) return false;
    name.clear();
    value.clear();
    while (words >> word) {
        if (strcasecmp(word.c_str(), "value") == 0) {
            std::getline(words, value);
            size_t first = value.find_first_not_of(" \t");
            size_t last = value.find_last_not_of(" \t\r");
            value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
            break;
        }
        if (!name.empty()) name += ' ';
        name += word;
    }
    return !name.empty();
}

}  // namespace

void printUciOptions(const Engine &engine) {
    for (const UciOption &option : OPTIONS)
        std::printf("option name %s type %s\n", option.name, option.describe(engine).c_str());
}

void setOptionCommand(Engine &engine, const std::string &line) {
    stopAndWait(engine.thread);
    std::string name, value;
    if (!splitSetOption(line, name, value)) return;
    for (const UciOption &option : OPTIONS) {
        if (strcasecmp(option.name, name.c_str()) != 0) continue;
        option.apply(engine, value);
        return;
    }
}
