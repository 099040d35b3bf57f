/*
 * Turns the search's reports into lines of text for the running protocol. The format functions
 * only fill a buffer the caller owns; the ThinkingOutput methods decide whether a report is shown
 * and pass the finished text to putLine, which writes and flushes it. The protocol is fixed when
 * the object is built, while the posting switch is read at each report. printStat01 stands apart:
 * it reads the search context directly and ignores that switch.
 */
#include "frontend/thinking_output.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "frontend/shared_flags.h"
#include "notation/move_text.h"
#include "platform/clock.h"
#include "search/principal_variation.h"
#include "search/score.h"
#include "search/search_progress.h"

namespace {

// xboard reads 100000 + n as a mate in n.
constexpr int XBOARD_MATE_BASE = 100000;

}  // namespace

void formatUciScore(int s, char *out, size_t size) {
    // A score of exactly MATE_RANGE, on either side, still prints as centipawns. The division by 4
    // drops the fraction towards zero: 130 gives "cp 32" and -130 gives "cp -32".
    if (s > MATE_RANGE || s < -MATE_RANGE)
        std::snprintf(out, size, "mate %d", mateInMoves(s));
    else
        std::snprintf(out, size, "cp %d", s / 4);
}

int xboardScore(int s) {
    if (s > MATE_RANGE) return mateInMoves(s) + XBOARD_MATE_BASE;
    // The base is subtracted here so that the sign survives: a mateInMoves of -3 becomes -100003,
    // as 3 becomes 100003 above.
    if (s < -MATE_RANGE) return mateInMoves(s) - XBOARD_MATE_BASE;
    return s / 4;
}

uint64_t nodesPerSecond(uint64_t nodes, uint32_t elapsedMs) {
    // Zero elapsed time counts as one millisecond, which avoids a division by zero. Multiplying
    // first keeps the precision: 5000 nodes in 20 ms give 250000.
    return elapsedMs == 0 ? nodes * 1000 : nodes * 1000 / elapsedMs;
}

void formatThinking(char *out, size_t size, const SearchLine &line, bool uci, const CastlingRooks &rooks) {
    // The raised value serves both the rate and the printed time, so the two agree within a line.
    const uint32_t elapsedMs = line.elapsedMs == 0 ? 1 : line.elapsedMs;
    const int score = line.score;
    size_t used;
    if (uci) {
        char scoreText[48];
        formatUciScore(score, scoreText, sizeof scoreText);
        // The bound joins the score text, so it lands between the score and "nodes".
        if (line.bound == ScoreBound::LOWER) std::strcat(scoreText, " lowerbound");
        if (line.bound == ScoreBound::UPPER) std::strcat(scoreText, " upperbound");
        used = static_cast<size_t>(std::snprintf(out, size,
                                                 "info depth %d seldepth %d multipv %d score %s nodes %" PRIu64
                                                 " nps %" PRIu64 " hashfull %d tbhits %" PRIu64 " time %u pv ",
                                                 line.depth, line.selDepth, line.multiPv, scoreText, line.nodes,
                                                 nodesPerSecond(line.nodes, elapsedMs), line.hashFull, line.tbHits,
                                                 elapsedMs));
    } else {
        // The time goes out in hundredths of a second here: 1230 ms prints as 123.
        used = static_cast<size_t>(std::snprintf(out, size, "%d %3d %5u %7" PRIu64 "\t", line.depth, xboardScore(score),
                                                 elapsedMs / 10, line.nodes));
    }
    const Move *variation = line.moves;
    // A move is added only while more than eight bytes remain, so a long variation ends at a whole
    // move; "e7e8q" takes seven with its blank and terminator.
    for (int i = 0; i < PV_LENGTH - 1 && variation[i] != NO_MOVE && used + 8 < size; ++i) {
        char text[16];
        if (uci)
            formatMoveUci(variation[i], text, rooks);
        else
            formatMoveCoord(variation[i], text, rooks);
        used += static_cast<size_t>(std::snprintf(out + used, size - used, "%s ", text));
    }
}

namespace {

// Each line goes out whole in one write, so that no other output lands inside it.
void putLine(const char *text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

void printLine(const SearchLine &line, bool uci, const CastlingRooks &rooks) {
    char text[1024];
    // One byte is held back for the line end appended next.
    formatThinking(text, sizeof text - 1, line, uci, rooks);
    std::strcat(text, "\n");
    putLine(text);
}

// A search younger than this says nothing of its root moves: they follow each other too fast to read.
constexpr uint32_t CURRENT_MOVE_AFTER_MS = 1000;

}  // namespace

void ThinkingOutput::bestLine(const SearchLine &line) {
    if (!posting_.load()) return;
    printLine(line, uci_, rooks_);
}

void ThinkingOutput::bookLine(const SearchLine &line) {
    if (!posting_.load()) return;
    // Without a move there is nothing to name, and only the ordinary line is printed.
    if (uci_ && line.moves[0] != NO_MOVE) {
        char coord[16], text[64];
        formatMoveUci(line.moves[0], coord, rooks_);
        std::snprintf(text, sizeof text, "info string book move %s\n", coord);
        putLine(text);
    }
    printLine(line, uci_, rooks_);
}

bool ThinkingOutput::rootMoveBound(const SearchLine &line) {
    if (posting_.load() && uci_) printLine(line, uci_, rooks_);
    // The result depends on the protocol alone: under UCI it is true even when posting is off and
    // nothing was printed.
    return uci_;
}

void ThinkingOutput::currentMove(Move move, int number, const SearchProgress &now) {
    if (!posting_.load() || !uci_ || now.elapsedMs < CURRENT_MOVE_AFTER_MS) return;
    char coord[16], text[128];
    formatMoveUci(move, coord, rooks_);
    std::snprintf(text, sizeof text, "info currmove %s currmovenumber %d\n", coord, number);
    putLine(text);
}

void ThinkingOutput::progress(const SearchProgress &now) {
    if (!posting_.load() || !uci_) return;
    char text[256];
    formatProgress(text, sizeof text, now);
    std::strcat(text, "\n");
    putLine(text);
}

void formatProgress(char *out, size_t size, const SearchProgress &now) {
    const uint32_t elapsedMs = now.elapsedMs == 0 ? 1 : now.elapsedMs;
    // The limit of size - 1 leaves the caller room to append a line end, as progress() does.
    std::snprintf(out, size - 1, "info nodes %" PRIu64 " nps %" PRIu64 " hashfull %d tbhits %" PRIu64 " time %u",
                  now.nodes, nodesPerSecond(now.nodes, elapsedMs), now.hashFull, now.tbHits, elapsedMs);
}

void printStat01(const SearchContext &ctx) {
    char move[16];
    formatMoveCoord(ctx.currentRootMove.load(), move);
    // Each figure is loaded separately, so a line printed during a search can mix values from
    // slightly different moments.
    std::printf("stat01: %d %" PRIu64 " %d %d %d %s\n", static_cast<int>((tickCount() - ctx.startTime.load()) / 10),
                searchNodes(ctx), ctx.iterationDepth.load(), ctx.rootMovesLeft.load(), ctx.rootMovesTotal.load(), move);
    std::fflush(stdout);
}
