#include "frontend/game_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "board/game.h"
#include "notation/move_text.h"
#include "search/search_driver.h"

Move loggedVariation[PV_LENGTH];

namespace {
std::FILE *gameLog = nullptr;
}

void openGameLog(const char *commandPath) {
    std::string name = std::string(commandPath) + ".log";
    if (name.size() > 299) name.resize(299);
    gameLog = std::fopen(name.c_str(), "a+");
}

void closeGameLog() {
    if (gameLog != nullptr) std::fclose(gameLog);
    gameLog = nullptr;
}

void flushGameLog() {
    if (gameLog != nullptr) std::fflush(gameLog);
}

void writeLogHeader() {
    if (gameLog == nullptr) return;
    std::fputs("[Event \"Computer chess game\"]\n", gameLog);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local) != nullptr)
        std::fprintf(gameLog, "[Date \"%d.%02d.%02d\"]\n", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    std::fflush(gameLog);
}

std::string scoreText(int score) {
    if (score == NO_SCORE) return " ";
    char sign = score > 0 ? '+' : '-';
    int magnitude = std::abs(score);
    char text[32];
    if (magnitude == 32767) {
        std::snprintf(text, sizeof text, "%cINF ", sign);
    } else if (magnitude > 32000) {
        int plies = 32700 - magnitude;
        std::snprintf(text, sizeof text, "%cMAT%d ", sign, plies / 2 + plies % 2);
    } else {
        std::snprintf(text, sizeof text, "%+4.2f ", static_cast<double>(static_cast<float>(score) / 400.0f));
    }
    return text;
}

std::string variationText() {
    LockGuard guard(pvLock);
    if (std::memcmp(displayVariation, loggedVariation, sizeof loggedVariation) == 0) return std::string();
    std::string text = scoreText(bestScore.load());
    for (int i = 0; i < PV_LENGTH && displayVariation[i] != 0; ++i) {
        char move[8];
        formatMoveCoord(displayVariation[i], move);
        text += move;
        text += ' ';
    }
    std::memcpy(loggedVariation, displayVariation, sizeof loggedVariation);
    return text;
}

void logMove(const Game &g, int32_t move, bool withVariation) {
    if (gameLog == nullptr) return;
    int number = (g.currentPly + 1) / 2 + 1;
    std::string line = std::to_string(number) + (g.sideToMove == WHITE ? ".  " : "...") + " ";
    appendSan(line, move & 0xFFFF, g.legalMoves, g.workPosition);
    line += "({";
    if (withVariation) line += variationText();
    line += "})\n";
    std::fputs(line.c_str(), gameLog);
    std::fflush(gameLog);
}

void logResultText(const char *text) {
    if (gameLog == nullptr) return;
    std::fprintf(gameLog, "%s\n", text);
    std::fflush(gameLog);
}
