#include "frontend/xboard_commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "board/game.h"
#include "book/book_choice.h"
#include "book/book_file.h"
#include "frontend/clock_settings.h"
#include "frontend/command_loop.h"
#include "frontend/configuration.h"
#include "frontend/engine.h"
#include "frontend/engine_thread.h"
#include "frontend/shared_flags.h"
#include "frontend/weights_choice.h"
#include "notation/fen.h"
#include "notation/move_text.h"
#include "platform/random.h"

namespace {

constexpr int PAWN = 400;
// Resigning needs a score that is no mate yet: the threshold stays below the mate scores.
constexpr int RESIGN_THRESHOLD_MIN = 1;
constexpr int RESIGN_THRESHOLD_MAX = LARGEST_DRAW_SCORE / PAWN;
// The draw value in centipawns, within the scores that do not read as mates.
constexpr int DRAW_VALUE_LIMIT = LARGEST_DRAW_SCORE / 4;

// The integer after the text "NAME=", when the line holds it.
bool optionValue(const std::string &line, const char *nameAndEquals, long &value) {
    size_t at = line.find(nameAndEquals);
    if (at == std::string::npos) return false;
    value = std::strtol(line.c_str() + at + std::string(nameAndEquals).size(), nullptr, 10);
    return true;
}

// A check after "NAME=": 1 or 0 as xboard sends it, or the words that UCI's checks use.
bool optionCheck(const std::string &line, const char *nameAndEquals, int &on) {
    size_t at = line.find(nameAndEquals);
    if (at == std::string::npos) return false;
    const char *value = line.c_str() + at + std::string(nameAndEquals).size();
    on = std::strncmp(value, "TRUE", 4) == 0 || std::strtol(value, nullptr, 10) != 0 ? 1 : 0;
    return true;
}

}  // namespace

void protoverCommand(const Configuration &config) {
    // done=0 holds the interface until the options below have come; it waits for done=1.
    std::printf("feature done=0\n");
    std::printf(
        "feature myname=\"%s\"    name=1 ping=1 analyze=1 setboard=1 memory=1 egt=\"nalimov,gaviota\" "
        "sigint=0 sigterm=0 colors=0 smp=1 variants=\"normal,fischerandom\" RESIGN=1 USE_BOOK=1\n",
        ENGINE_NAME);
    std::printf("feature option=\"RESIGN -check %d\"\n", config.resignEnabled);
    std::printf("feature option=\"USE_BOOK -check %d\"\n", config.useBook);
    std::printf("feature option=\"Resign Threshold -spin %d %d %d\"\n", -config.resignScoreLimit.load() / PAWN,
                RESIGN_THRESHOLD_MIN, RESIGN_THRESHOLD_MAX);
    std::printf("feature option=\"Draw Value -spin %d %d %d\"\n", config.drawScore / 4, -DRAW_VALUE_LIMIT,
                DRAW_VALUE_LIMIT);
    std::printf("feature option=\"WeightsFile -string %s\"\n", config.weightsFile.c_str());
    std::printf("feature option=\"UCI_LimitStrength -check %d\"\n", config.limitStrength);
    std::printf("feature option=\"UCI_Elo -spin %d %d %d\"\n", config.elo, SKILL_ELO_MIN, SKILL_ELO_MAX);
    std::printf("feature option=\"Skill Level -spin %d 0 %d\"\n", config.skillLevel, SKILL_LEVEL_MAX);
    std::printf("feature option=\"Skill Seed -spin %u 0 %d\"\n", config.skillSeed, INT32_MAX);
    std::printf("feature done=1\n");
    std::fflush(stdout);
}

void optionCommand(Engine &engine, const std::string &line) {
    Configuration &config = engine.config;
    long value = 0;
    if (optionValue(line, "USE_BOOK=", value)) config.useBook = value != 0 ? 1 : 0;
    if (optionValue(line, "RESIGN=", value)) config.resignEnabled = value != 0 ? 1 : 0;
    if (optionValue(line, "RESIGN THRESHOLD=", value))
        config.resignScoreLimit.store(-PAWN * clampValue(value, RESIGN_THRESHOLD_MIN, RESIGN_THRESHOLD_MAX));
    // The strength is read as a search starts: a change waits for the running one to end.
    const bool strength = line.find("UCI_LIMITSTRENGTH=") != std::string::npos ||
                          line.find("UCI_ELO=") != std::string::npos || line.find("SKILL ") != std::string::npos;
    if (strength) stopAndWait(engine.thread);
    int on = 0;
    if (optionCheck(line, "UCI_LIMITSTRENGTH=", on)) config.limitStrength = on;
    if (optionValue(line, "UCI_ELO=", value)) config.elo = clampValue(value, SKILL_ELO_MIN, SKILL_ELO_MAX);
    if (optionValue(line, "SKILL LEVEL=", value)) config.skillLevel = clampValue(value, 0, SKILL_LEVEL_MAX);
    if (optionValue(line, "SKILL SEED=", value))
        config.skillSeed = static_cast<uint32_t>(clampValue(value, 0, INT32_MAX));
    if (optionValue(line, "DRAW VALUE=", value)) {
        // The search scores draws with it throughout: it changes between searches only.
        stopAndWait(engine.thread);
        config.drawScore = 4 * clampValue(value, -DRAW_VALUE_LIMIT, DRAW_VALUE_LIMIT);
    }
    // A file name keeps its case: it is read from the line as it came.
    const std::string &received = engine.receivedLine;
    const std::string weightsOption = "WeightsFile=";
    const size_t at = received.find(weightsOption);
    if (at != std::string::npos) {
        std::string name = received.substr(at + weightsOption.size());
        while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
        chooseWeightsFile(engine, name);
    }
}

void coresCommand(Engine &engine, const std::string &line) {
    // Read as the next search starts: a running search keeps its threads.
    engine.config.threads.store(clampThreads(std::strtol(line.c_str() + 5, nullptr, 10)));
}

void hintCommand(Engine &engine) {
    // While the engine thinks about its own move the game is its own; then there is nothing to
    // suggest anyway, the user is not to move.
    if (engineBusy.load() != 0 && !engineReplyGiven(engine.thread)) return;
    Move hint = NO_MOVE;
    {
        LockGuard guard(engine.thread.gameLock);
        const Move expected = expectedReply(engine.thread.ponder, engine.game);
        if (expected != NO_MOVE && listContains(engine.game.legalMoves, expected)) hint = expected;
    }
    if (hint == NO_MOVE) return;
    char coord[8];
    formatMoveCoord(hint, coord, engine.game.castlingRooks);
    std::printf("Hint: %s\n", coord);
    std::fflush(stdout);
}

void bookCommand(Engine &engine) {
    char key[POSITION_TEXT_SIZE];
    {
        LockGuard guard(engine.thread.gameLock);
        writePositionText(engine.game, key);
    }
    std::FILE *file = openBookFile(engine.book.chosenFile);
    if (file == nullptr) {
        std::printf(" no book file\n\n");
        std::fflush(stdout);
        return;
    }
    std::vector<BookShare> shares;
    BookRecord record;
    if (bookFind(file, key, record, engine.freeText)) shares = bookShares(key, record);
    std::fclose(file);
    for (const BookShare &share : shares) {
        char coord[8];
        formatMoveCoord(share.move, coord);
        std::printf(" %s %.0f%%\n", coord, 100.0 * share.draws / (RANDOM_MAX + 1.0));
    }
    if (shares.empty()) std::printf(" no book move\n");
    std::printf("\n");
    std::fflush(stdout);
}
