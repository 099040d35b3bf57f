// Thinking lines in the xboard and UCI forms, and the stat01 line.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "board/castling_rooks.h"
#include "board/position.h"
#include "search/search_context.h"
#include "search/search_reporter.h"

// "mate %d" or "cp %d" for a score from the root side's view.
void formatUciScore(int score, char *out, size_t size);
// The score as xboard shows it: centipawns, or 100000 plus the moves to mate.
int xboardScore(int score);

// The thinking line's text without its line end. A bound says so after its score under UCI
// ("lowerbound", "upperbound"); xboard has no word for it, nor for the figures beyond the nodes.
// Castling is written as the game writes it (Chess960's own way when the rooks say so).
void formatThinking(char *out, size_t size, const SearchLine &line, bool uci,
                    const CastlingRooks &rooks = CastlingRooks());
// The UCI progress line without its line end: the nodes, their rate, the table's fullness, the
// tablebase hits and the time.
void formatProgress(char *out, size_t size, const SearchProgress &now);

// The search's reports as thinking lines in the running protocol's form; nothing while posting
// is off. The posting switch is read at each line: it may change while the search runs.
class ThinkingOutput : public SearchReporter {
public:
    ThinkingOutput(bool uci, const std::atomic<bool> &posting, const CastlingRooks &rooks = CastlingRooks())
        : uci_(uci), posting_(posting), rooks_(rooks) {}
    void bestLine(const SearchLine &line) override;
    // Under UCI a notice that names the book move comes before its line.
    void bookLine(const SearchLine &line) override;
    // Printed under UCI only: an xboard interface would take the bound for the move's score.
    bool rootMoveBound(const SearchLine &line) override;
    // UCI only, and the root moves only once the search has run a second.
    void currentMove(Move move, int number, const SearchProgress &now) override;
    void progress(const SearchProgress &now) override;

private:
    bool uci_;
    const std::atomic<bool> &posting_;
    // The game's castling notation, as it stood when the search began.
    CastlingRooks rooks_;
};

// The running (or last) search's figures on the context.
void printStat01(const SearchContext &ctx);
