/*
 * Keeps an append-only text record of games, running from opening the file through headers and
 * move lines to result texts. The shared state is the GameLog: its file pointer, which the writers
 * test first so that a log that never opened costs nothing, and the last variation written. A move
 * line takes its score and variation from the search context. The writers flush after their
 * output, so a finished line does not wait in the stream's buffer.
 */
#include "frontend/game_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "board/game.h"
#include "notation/move_text.h"
#include "platform/module_directory.h"
#include "platform/user_directories.h"
#include "search/score.h"
#include "search/search_driver.h"

namespace {

// The log in the user's own data folder, named after the command's last word.
std::FILE *openUserGameLog(const char *commandPath) {
    const std::string folder = userDataDirectory();
    if (!makeDirectories(folder)) return nullptr;
    const char *slash = std::strrchr(commandPath, '/');
    // The folder text is joined as it stands, so it has to end in a slash: "/opt/x/foo" gives
    // folder + "foo.log".
    const std::string name = folder + (slash != nullptr ? slash + 1 : commandPath) + ".log";
    return std::fopen(name.c_str(), "a+");
}

}  // namespace

void openGameLog(GameLog &log, const char *commandPath) {
    std::string name = std::string(commandPath) + ".log";
    if (name.size() > 299) name.resize(299);
    // An installed engine's folder is not the user's to write in, and a log that cannot be opened
    // where the command names it is better kept than lost: both go to the user's own folder.
    if (directoryWritable(moduleDirectory())) log.file = std::fopen(name.c_str(), "a+");
    if (log.file == nullptr) log.file = openUserGameLog(commandPath);
}

void closeGameLog(GameLog &log) {
    if (log.file != nullptr) std::fclose(log.file);
    // Clearing the pointer makes later writes and a second close do nothing.
    log.file = nullptr;
}

void flushGameLog(GameLog &log) {
    if (log.file != nullptr) std::fflush(log.file);
}

void writeLogHeader(GameLog &log) {
    if (log.file == nullptr) return;
    std::fputs("[Event \"Computer chess game\"]\n", log.file);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the clock or the conversion fails, the header goes out without its date.
    if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local) != nullptr)
        std::fprintf(log.file, "[Date \"%d.%02d.%02d\"]\n", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    std::fflush(log.file);
}

void logVariant(GameLog &log, const char *variant) {
    if (log.file == nullptr) return;
    std::fprintf(log.file, "[Variant \"%s\"]\n", variant);
    std::fflush(log.file);
}

std::string scoreText(int score) {
    if (score == NO_SCORE) return " ";
    char sign = score > 0 ? '+' : '-';
    int magnitude = std::abs(score);
    char text[32];
    if (magnitude == INFINITE_SCORE) {
        std::snprintf(text, sizeof text, "%cINF ", sign);
    } else if (magnitude > MATE_RANGE) {
        int plies = MATE_SCORE - magnitude;
        // Plies become full moves, rounded up: 5 plies give 2 + 1 = 3, so "MAT3".
        std::snprintf(text, sizeof text, "%cMAT%d ", sign, plies / 2 + plies % 2);
    } else {
        // 400 units print as 1.00, so 100 gives "+0.25"; the format writes its own sign, and zero
        // comes out as "+0.00".
        std::snprintf(text, sizeof text, "%+4.2f ", static_cast<double>(static_cast<float>(score) / 400.0f));
    }
    return text;
}

std::string variationText(GameLog &log, SearchContext &context) {
    PrincipalVariation &pv = context.pv;
    LockGuard guard(pv.lock);
    // The whole array is compared, entries after the first NO_MOVE included. A changed score alone
    // does not count as news. The lock is held until the copy below, so the moves compared,
    // printed and remembered are the same.
    if (std::memcmp(pv.display, log.loggedVariation, sizeof log.loggedVariation) == 0) return std::string();
    std::string text = scoreText(context.bestScore.load());
    for (int i = 0; i < PV_LENGTH && pv.display[i] != NO_MOVE; ++i) {
        char move[8];
        formatMoveCoord(pv.display[i], move);
        text += move;
        text += ' ';
    }
    std::memcpy(log.loggedVariation, pv.display, sizeof log.loggedVariation);
    return text;
}

void logMove(GameLog &log, const Game &g, Move move, SearchContext *variation) {
    if (log.file == nullptr) return;
    // Plies -1 and 0 give move 1, plies 1 and 2 give move 2.
    int number = (g.currentPly + 1) / 2 + 1;
    std::string line = std::to_string(number) + (g.sideToMove == WHITE ? ".  " : "...") + " ";
    appendSan(line, move, g.legalMoves, g.workPosition);
    line += "({";
    // Reached only with an open file, because the call marks the variation as logged.
    if (variation != nullptr) line += variationText(log, *variation);
    line += "})\n";
    std::fputs(line.c_str(), log.file);
    std::fflush(log.file);
}

void logResultText(GameLog &log, const char *text) {
    if (log.file == nullptr) return;
    std::fprintf(log.file, "%s\n", text);
    std::fflush(log.file);
}
