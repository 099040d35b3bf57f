/*
 * Adds up the weighted terms of one evaluation and lays them out as a text table. formatBreakdown
 * walks the terms in enum order, turns each amount into text with centipawns and each row into a
 * line with addLine, then closes with the rounding and the final score.
 */
#include "eval/evaluation_breakdown.h"

#include <cstdio>
#include <cstdlib>

int64_t EvaluationBreakdown::termsTotal() const {
    int64_t sum = 0;
    for (int term = 0; term < TERM_COUNT; ++term) sum += total(term);
    return sum;
}

namespace {

// Centipawns with two decimals, from 128ths; the hundredths are truncated towards zero.
std::string centipawns(int64_t value) {
    const int64_t hundredths = value * 100 / BREAKDOWN_PER_CENTIPAWN;
    char text[32];
    // The sign is printed apart from the magnitude because -64 gives -50 hundredths, whose whole
    // part is 0 and would lose the minus; it comes out as "-0.50".
    const long long magnitude = std::llabs(hundredths);
    std::snprintf(text, sizeof text, "%s%lld.%02lld", hundredths < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    return text;
}

void addLine(std::string &out, const char *name, const std::string &white, const std::string &black,
             const std::string &total) {
    char line[128];
    std::snprintf(line, sizeof line, "%22s | %9s | %9s | %9s\n", name, white.c_str(), black.c_str(), total.c_str());
    out += line;
}

}  // namespace

std::string formatBreakdown(const EvaluationBreakdown &breakdown) {
    std::string out;
    char line[128];
    std::snprintf(line, sizeof line, "Stage %d, %s to move; centipawns, each side from its own point of view\n",
                  breakdown.stage, breakdown.blackToMove ? "Black" : "White");
    out += line;
    addLine(out, "Term", "White", "Black", "Total");
    for (int term = 0; term < TERM_COUNT; ++term) {
        // A term whose two sides cancel out still gets its line, with a total of 0.00.
        if (breakdown.white[term] == 0 && breakdown.black[term] == 0) continue;
        const TermInfo &info = TERM_INFO[term];
        if (info.bySide)
            addLine(out, info.name, centipawns(breakdown.white[term]), centipawns(breakdown.black[term]),
                    centipawns(breakdown.total(term)));
        else
            addLine(out, info.name, "----", "----", centipawns(breakdown.total(term)));
    }
    addLine(out, "Rounding", "----", "----", centipawns(breakdown.rounding()));
    // Four score units make a centipawn, so a unit is 32 of the 128ths: a score of 50 prints as
    // 12.50.
    std::snprintf(line, sizeof line,
                  "Total evaluation: %s (White's view), %d for the side to move (units of 1/400 pawn)\n",
                  centipawns(int64_t{breakdown.whiteScore()} * BREAKDOWN_PER_CENTIPAWN / 4).c_str(), breakdown.score);
    out += line;
    return out;
}
