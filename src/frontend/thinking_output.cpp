#include "frontend/thinking_output.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "frontend/shared_flags.h"
#include "notation/move_text.h"
#include "platform/clock.h"
#include "search/helper_pool.h"
#include "search/principal_variation.h"

void formatUciScore(int s, char *out, size_t size) {
    if (s > 32000)
        std::snprintf(out, size, "mate %d", (32699 - s) / 2 + 1);
    else if (s < -32000)
        std::snprintf(out, size, "mate %d", -1 - (s + 32699) / 2);
    else
        std::snprintf(out, size, "cp %d", s / 4);
}

int xboardScore(int s) {
    if (s > 32000) return (32699 - s) / 2 + 100001;
    if (s < -32000) return -100001 - (s + 32699) / 2;
    return s / 4;
}

void formatThinking(char *out, size_t size, int score, uint32_t elapsedMs, int depth, uint64_t nodes,
                    const Move *variation, bool uci, ScoreBound bound) {
    if (elapsedMs == 0) elapsedMs = 1;
    size_t used;
    if (uci) {
        char scoreText[48];
        formatUciScore(score, scoreText, sizeof scoreText);
        if (bound == ScoreBound::LOWER) std::strcat(scoreText, " lowerbound");
        if (bound == ScoreBound::UPPER) std::strcat(scoreText, " upperbound");
        used = static_cast<size_t>(std::snprintf(out, size, "info depth %d score %s time %u nodes %" PRIu64 " pv ",
                                                 depth, scoreText, elapsedMs, nodes));
    } else {
        used = static_cast<size_t>(
            std::snprintf(out, size, "%d %3d %5u %7" PRIu64 "\t", depth, xboardScore(score), elapsedMs / 10, nodes));
    }
    for (int i = 0; i < PV_LENGTH - 1 && variation[i] != 0 && used + 8 < size; ++i) {
        char text[16];
        if (uci)
            formatMoveUci(variation[i], text);
        else
            formatMoveCoord(variation[i], text);
        used += static_cast<size_t>(std::snprintf(out + used, size - used, "%s ", text));
    }
}

namespace {

void printLine(const SearchLine &line, bool uci) {
    char text[1024];
    formatThinking(text, sizeof text - 1, line.score, line.elapsedMs, line.depth, line.nodes, line.moves, uci,
                   line.bound);
    std::strcat(text, "\n");
    std::fputs(text, stdout);
    std::fflush(stdout);
}

}  // namespace

void ThinkingOutput::bestLine(const SearchLine &line) {
    if (postThinking.load() == 0) return;
    printLine(line, uci_);
}

bool ThinkingOutput::rootMoveBound(const SearchLine &line) {
    if (postThinking.load() != 0 && uci_) printLine(line, uci_);
    return uci_;
}

void printStat01(const SearchContext &ctx) {
    char move[16];
    formatMoveCoord(ctx.currentRootMove.load(), move);
    std::printf("stat01: %d %" PRIu64 " %d %d %d %s\n", static_cast<int>((tickCount() - ctx.startTime.load()) / 10),
                searchNodes(ctx), ctx.iterationDepth.load(), ctx.rootMovesLeft.load(), ctx.rootMovesTotal.load(), move);
    std::fflush(stdout);
}
