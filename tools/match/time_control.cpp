/*
 * Reads time controls from text, writes them in the PGN tag's form and keeps one side's clock
 * through a game. The clock starts at the base; budgetMs gives the limit for the coming move, and
 * charge judges the move by it before booking the time spent.
 */
#include "time_control.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

int64_t parseSeconds(const std::string &text) {
    if (text.empty()) return -1;
    double minutes = 0;
    std::string seconds = text;
    if (size_t colon = text.find(':'); colon != std::string::npos) {
        char *end = nullptr;
        std::string head = text.substr(0, colon);
        minutes = std::strtod(head.c_str(), &end);
        if (head.empty() || *end != '\0' || minutes < 0) return -1;
        seconds = text.substr(colon + 1);
    }
    char *end = nullptr;
    double value = std::strtod(seconds.c_str(), &end);
    if (seconds.empty() || *end != '\0' || value < 0 || !std::isfinite(value)) return -1;
    // "1:30" gives (1 * 60 + 30) * 1000 = 90000.
    return std::llround((minutes * 60 + value) * 1000);
}

bool parseClockText(const std::string &text, TimeControl &tc) {
    if (text == "inf" || text == "infinite") {
        tc.baseMs = tc.incrementMs = 0;
        tc.movesPerControl = 0;
        return true;
    }
    // The text is taken apart from both ends: "40/1:30+0.5" yields 40 moves, then an increment of
    // 500, and leaves "1:30" as the base of 90000. tc is written only once all parts have parsed,
    // so a failure leaves it unchanged.
    std::string rest = text;
    int moves = 0;
    if (size_t slash = rest.find('/'); slash != std::string::npos) {
        char *end = nullptr;
        std::string head = rest.substr(0, slash);
        long m = std::strtol(head.c_str(), &end, 10);
        if (head.empty() || *end != '\0' || m <= 0) return false;
        moves = static_cast<int>(m);
        rest = rest.substr(slash + 1);
    }
    int64_t increment = 0;
    if (size_t plus = rest.find('+'); plus != std::string::npos) {
        increment = parseSeconds(rest.substr(plus + 1));
        if (increment < 0) return false;
        rest = rest.substr(0, plus);
    }
    int64_t base = parseSeconds(rest);
    // A zero base is refused because baseMs 0 means that there is no clock.
    if (base <= 0) return false;
    tc.baseMs = base;
    tc.incrementMs = increment;
    tc.movesPerControl = moves;
    return true;
}

namespace {

std::string seconds(int64_t ms) {
    char text[32];
    if (ms % 1000 == 0)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(ms / 1000));
    else
        std::snprintf(text, sizeof text, "%g", static_cast<double>(ms) / 1000.0);
    return text;
}

}  // namespace

std::string TimeControl::pgnText() const {
    if (hasClock()) {
        std::string text = movesPerControl > 0 ? std::to_string(movesPerControl) + "/" : "";
        text += seconds(baseMs);
        if (incrementMs > 0) {
            text += '+';
            text += seconds(incrementMs);
        }
        return text;
    }
    if (moveTimeMs > 0) return std::string("1/") + seconds(moveTimeMs);
    return "-";
}

GameClock::GameClock(const TimeControl &tc) : tc_(tc), remainingMs_(tc.baseMs) {}

int GameClock::movesToGo() const {
    if (tc_.movesPerControl <= 0) return 0;
    // With 40 moves per control, 39 played leave 1, and 40 played start the next control at 40.
    return tc_.movesPerControl - movesPlayed_ % tc_.movesPerControl;
}

int64_t GameClock::budgetMs() const {
    if (tc_.moveTimeMs > 0) return tc_.moveTimeMs;
    if (tc_.hasClock()) return remainingMs_;
    return -1;
}

bool GameClock::charge(int64_t elapsedMs, int64_t marginMs) {
    const int64_t budget = budgetMs();
    // The margin forgives but is not added to the clock: with 100 left and a margin of 50, a move
    // of 130 is in time and leaves -30 before the increment.
    const bool inTime = budget < 0 || elapsedMs <= budget + marginMs;
    ++movesPlayed_;
    if (tc_.hasClock()) {
        remainingMs_ -= elapsedMs;
        if (inTime) {
            remainingMs_ += tc_.incrementMs;
            if (tc_.movesPerControl > 0 && movesPlayed_ % tc_.movesPerControl == 0) remainingMs_ += tc_.baseMs;
        }
    }
    return inTime;
}
