/*
 * Turns finished games and the match tally into text: a line per game, a closing summary, PGN and
 * JSON. Small helpers in the unnamed namespace format Elo, faults, reply times and JSON values,
 * and the functions below them assemble the pieces. Scores and Elo are given from the side of
 * engine 0, also in games where it has Black. The text builders return strings and leave the
 * output to the caller, while writePgnGame writes to an open file. Nothing here takes a lock, so a
 * caller that shares a tally or a file between threads has to hold its own.
 */
#include "match_report.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>

namespace {

// The attribute makes the compiler check the values against the format string: 1 is the position
// of that string, 2 that of the first value. It stands on a declaration of its own because GCC
// rejects it in this place on a definition.
std::string format(const char *f, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char *f, ...) {
    // One call yields at most 1023 characters, as vsnprintf cuts what does not fit and still ends
    // the text with a null. Longer output is put together from several calls.
    char buffer[1024];
    va_list args;
    va_start(args, f);
    std::vsnprintf(buffer, sizeof buffer, f, args);
    va_end(args);
    return buffer;
}

// Infinite values are caught before they reach the number format. An Elo of 12.34 with error 8
// gives "+12.3 +/- 8.0", and with an infinite error "+12.3 +/- inf".
std::string eloText(const EloEstimate &e) {
    if (!std::isfinite(e.elo)) return e.elo > 0 ? "+inf" : "-inf";
    if (!std::isfinite(e.error)) return format("%+.1f +/- inf", e.elo);
    return format("%+.1f +/- %.1f", e.elo, e.error);
}

std::string faultText(const FaultCounts &f) {
    return format("time %d, illegal %d, crash %d, stall %d, false claim %d, rejected move %d, protocol %d",
                  f.timeLosses, f.illegalMoves, f.crashes, f.stalls, f.falseClaims, f.rejectedMoves, f.protocolErrors);
}

// The slowest reply and the largest share of a budget can come from different moves: 900 ms of
// 3000 ms may be the slowest, while 95 of 100 ms has the largest share, 0.95. A budget of zero
// leaves its part out.
std::string replyText(const ReplyRecord &r) {
    if (r.slowestMs == 0) return "no timed reply";
    // The cast gives %lld exactly the type it expects, whatever integer type the field has; the
    // other %lld values are cast for the same reason.
    std::string text = format("slowest %lld ms", static_cast<long long>(r.slowestMs));
    if (r.slowestBudgetMs > 0) text += format(" of %lld ms", static_cast<long long>(r.slowestBudgetMs));
    if (r.largestBudgetMs > 0)
        text += format("; largest share %.2f (%lld of %lld ms)", r.largestShare, static_cast<long long>(r.largestMs),
                       static_cast<long long>(r.largestBudgetMs));
    return text;
}

std::string sprtText(const SprtSpec &s) {
    return format("SPRT [%g, %g] %s, alpha %g, beta %g", s.elo0, s.elo1,
                  s.model == SprtModel::NORMALISED ? "normalized" : "logistic", s.alpha, s.beta);
}

std::string jsonString(const std::string &text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\')
            out += '\\', out += static_cast<char>(c);
        else if (c < 0x20)
            out += format("\\u%04x", c);
        else
            out += static_cast<char>(c);
    }
    return out + "\"";
}

std::string jsonNumber(double x) {
    // JSON has no notation for infinity or NaN, so readers of the output must accept null wherever
    // a number comes from here.
    if (!std::isfinite(x)) return "null";
    return format("%.6g", x);
}

std::string jsonFaults(const FaultCounts &f) {
    return format(
        "{\"time\": %d, \"illegal\": %d, \"crash\": %d, \"stall\": %d, \"falseClaim\": %d, "
        "\"rejectedMove\": %d, \"protocol\": %d}",
        f.timeLosses, f.illegalMoves, f.crashes, f.stalls, f.falseClaims, f.rejectedMoves, f.protocolErrors);
}

// The index must be 0 or 1 with both engines present; it is not checked.
const std::string &nameOf(const MatchOptions &o, int engine) { return o.engines[static_cast<size_t>(engine)].name; }

}  // namespace

std::string progressLine(const MatchOptions &options, const GameRecord &record, const MatchTally &tally, double llr) {
    // Engines are numbered 0 and 1, so 1 - w is the opponent. This holds for two engines only.
    const int w = record.task.whiteEngine;
    std::string line = format("Game %d (%s vs %s): %s {%s}", record.task.number, nameOf(options, w).c_str(),
                              nameOf(options, 1 - w).c_str(), resultText(record.result), record.reason.c_str());
    // A draw counts half: W 3 D 2 L 1 gives 100 * (3 + 1) / 6 = 66.7%. With no games counted the
    // division is skipped and a dash stands for the Elo.
    line += format(" | %d games: W %d D %d L %d [%.1f%%] Elo %s", tally.games, tally.wins, tally.draws, tally.losses,
                   tally.games ? 100.0 * (tally.wins + tally.draws / 2.0) / tally.games : 0.0,
                   tally.games ? eloText(tally.elo()).c_str() : "-");
    if (options.sprt.enabled)
        line += format(" | LLR %.2f (%.2f, %.2f)", llr, options.sprt.lowerBound(), options.sprt.upperBound());
    return line;
}

std::string summaryText(const MatchOptions &options, const MatchTally &t, double llr, SprtVerdict verdict,
                        const RunnerUse &use) {
    const std::string &a = nameOf(options, 0), &b = nameOf(options, 1);
    std::string text;
    const EloEstimate e = t.elo();
    text += format("Score of %s vs %s: W %d - D %d - L %d  [%.1f%%] %d games\n", a.c_str(), b.c_str(), t.wins, t.draws,
                   t.losses, t.games ? 100.0 * e.score : 0.0, t.games);
    text += format("Elo %s (95%%)  LOS %.1f%%  draw ratio %.1f%%  nElo %+.1f\n", eloText(e).c_str(),
                   100.0 * likelihoodOfSuperiority(t.wins, t.losses), t.games ? 100.0 * t.draws / t.games : 0.0,
                   e.normalised);
    // The index into pairs is the first engine's score in half points, so a pair with a win and a
    // draw, 1.5 points, belongs to pairs[3]. The line is left out when no pair has been counted.
    if (t.pairCount() > 0) {
        const EloEstimate p = t.pentanomial();
        text += format("Pairs %d: pentanomial [%d, %d, %d, %d, %d] (0 to 2 points for %s)  Elo %s (95%%)  nElo %+.1f\n",
                       t.pairCount(), t.pairs[0], t.pairs[1], t.pairs[2], t.pairs[3], t.pairs[4], a.c_str(),
                       eloText(p).c_str(), p.normalised);
    }
    if (options.sprt.enabled)
        text += format("%s: LLR %.2f (%.2f, %.2f): %s\n", sprtText(options.sprt).c_str(), llr,
                       options.sprt.lowerBound(), options.sprt.upperBound(), verdictText(verdict));
    text += format("Faults  %s: %s | %s: %s\n", a.c_str(), faultText(t.faults[0]).c_str(), b.c_str(),
                   faultText(t.faults[1]).c_str());
    text += format("Warnings  %s: %d | %s: %d\n", a.c_str(), t.faults[0].warnings, b.c_str(), t.faults[1].warnings);
    text += format("Replies  %s: %s | %s: %s\n", a.c_str(), replyText(t.replies[0]).c_str(), b.c_str(),
                   replyText(t.replies[1]).c_str());
    text += format("Runner: %d games at once, CPU %.2f s in %.1f s (%.2f%% of one core); latest wake-up %lld ms",
                   use.concurrency, use.cpuSeconds, use.wallSeconds,
                   use.wallSeconds > 0 ? 100.0 * use.cpuSeconds / use.wallSeconds : 0.0,
                   static_cast<long long>(use.maxWakeDelayMs));
    // The note appears once a wake-up is later than half the margin, in whole milliseconds: with a
    // margin of 50 it starts at 26. Its text begins with a newline because the runner line above
    // has none, and the return adds the last one.
    if (use.maxWakeDelayMs > options.timeouts.marginMs / 2)
        text += format(
            "\nRunner starved: a wake-up came %lld ms late, against a margin of %d ms: time verdicts "
            "may be unfair; play fewer games at once",
            static_cast<long long>(use.maxWakeDelayMs), options.timeouts.marginMs);
    return text + "\n";
}

// Writes one game as tags, an empty line and the moves wrapped into rows. The file stays open and
// belongs to the caller, who must also keep two threads from writing at once, since a game takes
// many separate writes.
void writePgnGame(std::FILE *file, const MatchOptions &options, const GameRecord &r) {
    const int w = r.task.whiteEngine;
    const EngineSpec &white = options.engines[static_cast<size_t>(w)],
                     &black = options.engines[static_cast<size_t>(1 - w)];
    std::fprintf(file, "[Event \"%s\"]\n[Site \"?\"]\n[Date \"%s\"]\n[Round \"%d\"]\n", options.event.c_str(),
                 r.date.c_str(), r.task.round);
    std::fprintf(file, "[White \"%s\"]\n[Black \"%s\"]\n[Result \"%s\"]\n", white.name.c_str(), black.name.c_str(),
                 resultText(r.result));
    // A Chess960 game names its start position even when it is the usual one.
    if (options.chess960) std::fprintf(file, "[Variant \"Chess960\"]\n");
    // PGN wants SetUp "1" next to a FEN tag, so the two are written together.
    if (options.chess960 || r.startFen != START_FEN)
        std::fprintf(file, "[FEN \"%s\"]\n[SetUp \"1\"]\n", r.startFen.c_str());
    std::fprintf(file, "[PlyCount \"%zu\"]\n[Termination \"%s\"]\n[Time \"%s\"]\n", r.moves.size(),
                 r.termination.c_str(), r.time.c_str());
    // The texts are compared, not the settings, so two controls that print alike share a single
    // tag.
    const std::string wtc = white.tc.pgnText(), btc = black.tc.pgnText();
    if (wtc == btc)
        std::fprintf(file, "[TimeControl \"%s\"]\n", wtc.c_str());
    else
        std::fprintf(file, "[WhiteTimeControl \"%s\"]\n[BlackTimeControl \"%s\"]\n", wtc.c_str(), btc.c_str());
    std::fprintf(file, "\n");

    // The move numbers follow the start position's side and number.
    int side = WHITE, number = 1;
    {
        std::vector<std::string> fields = splitWords(r.startFen);
        // In a FEN, field 1 is the side to move and field 5 the full move number. A shorter FEN
        // keeps White and 1, and a number that atoi reads as 0 is raised to 1.
        if (fields.size() > 1 && fields[1] == "b") side = BLACK;
        if (fields.size() > 5) number = std::max(1, std::atoi(fields[5].c_str()));
    }
    std::string line;
    // Fills rows up to 79 characters: after 70 characters a word of 8 still fits, one of 9 starts
    // a new row. A word is never split, so a long move comment, passed as one word, can make a
    // longer row.
    auto put = [&](const std::string &word) {
        if (!line.empty() && line.size() + 1 + word.size() > 79) {
            std::fprintf(file, "%s\n", line.c_str());
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    };
    for (size_t i = 0; i < r.moves.size(); ++i) {
        // White's moves carry the number, Black's only when the game starts with one. From a
        // position with Black to move at 12 the text runs "12... Nf6 {...} 13. e4 {...}".
        if (side == WHITE)
            put(std::to_string(number) + ".");
        else if (i == 0)
            put(std::to_string(number) + "...");
        put(r.moves[i].san);
        std::string comment = r.moves[i].comment;
        // The reason for the end joins the comment of the last move; a game without moves gets it
        // as a comment of its own after the loop.
        if (i + 1 == r.moves.size() && !r.reason.empty()) comment += ", " + r.reason;
        put("{" + comment + "}");
        // The number rises after Black's move, as in FEN. Switching sides by 1 - side relies on
        // WHITE and BLACK being 0 and 1.
        if (side == BLACK) ++number;
        side = 1 - side;
    }
    if (r.moves.empty() && !r.reason.empty()) put("{" + r.reason + "}");
    put(resultText(r.result));
    // put writes a row only when the next word does not fit, so the last row, with the result in
    // it, is still waiting here.
    std::fprintf(file, "%s\n\n", line.c_str());
    // Flushing after each game hands it to the system, so it is not lost from the buffer if the
    // process ends early.
    std::fflush(file);
}

// The object is built by hand, in a fixed order. Each section brings its own trailing comma, and
// "records" must stay last because it has none.
std::string jsonSummary(const MatchOptions &options, const MatchTally &t, double llr, SprtVerdict verdict,
                        const RunnerUse &use, const std::vector<GameRecord> &records) {
    const std::string &a = nameOf(options, 0), &b = nameOf(options, 1);
    const EloEstimate e = t.elo(), p = t.pentanomial();
    std::string j = "{\n";
    j += "  \"engines\": [" + jsonString(a) + ", " + jsonString(b) + "],\n";
    j += format("  \"games\": %d, \"wins\": %d, \"draws\": %d, \"losses\": %d,\n", t.games, t.wins, t.draws, t.losses);
    j += "  \"score\": " + jsonNumber(e.score) + ", \"elo\": " + jsonNumber(e.elo) +
         ", \"eloError\": " + jsonNumber(e.error) + ", \"nElo\": " + jsonNumber(e.normalised) + ",\n";
    j += "  \"los\": " + jsonNumber(likelihoodOfSuperiority(t.wins, t.losses)) +
         ", \"drawRatio\": " + jsonNumber(t.games ? static_cast<double>(t.draws) / t.games : 0.0) + ",\n";
    j += format("  \"pairs\": %d, \"pentanomial\": [%d, %d, %d, %d, %d],\n", t.pairCount(), t.pairs[0], t.pairs[1],
                t.pairs[2], t.pairs[3], t.pairs[4]);
    j += "  \"pentanomialElo\": " + jsonNumber(p.elo) + ", \"pentanomialEloError\": " + jsonNumber(p.error) +
         ", \"pentanomialNElo\": " + jsonNumber(p.normalised) + ",\n";
    // The whole "sprt" key is missing when the test is off, so a reader has to treat it as
    // optional.
    if (options.sprt.enabled) {
        const SprtSpec &s = options.sprt;
        j += format("  \"sprt\": {\"elo0\": %g, \"elo1\": %g, \"alpha\": %g, \"beta\": %g, \"model\": \"%s\", ", s.elo0,
                    s.elo1, s.alpha, s.beta, s.model == SprtModel::NORMALISED ? "normalized" : "logistic");
        j += "\"llr\": " + jsonNumber(llr) + ", \"lower\": " + jsonNumber(s.lowerBound()) +
             ", \"upper\": " + jsonNumber(s.upperBound()) + ", \"verdict\": \"" +
             (verdict == SprtVerdict::H1   ? "H1"
              : verdict == SprtVerdict::H0 ? "H0"
                                           : "none") +
             "\"},\n";
    }
    j += "  \"faults\": {" + jsonString(a) + ": " + jsonFaults(t.faults[0]) + ", " + jsonString(b) + ": " +
         jsonFaults(t.faults[1]) + "},\n";
    // The temporary strings from jsonString live until the end of the full statement, which keeps
    // their c_str pointers valid during the call.
    j += format("  \"warnings\": {%s: %d, %s: %d},\n", jsonString(a).c_str(), t.faults[0].warnings,
                jsonString(b).c_str(), t.faults[1].warnings);
    j += "  \"replies\": {";
    for (int en = 0; en < 2; ++en) {
        const ReplyRecord &r = t.replies[en];
        j += format(
            "%s%s: {\"slowestMs\": %lld, \"slowestBudgetMs\": %lld, \"largestShare\": %.4f, \"largestMs\": %lld, "
            "\"largestBudgetMs\": %lld}",
            en ? ", " : "", jsonString(nameOf(options, en)).c_str(), static_cast<long long>(r.slowestMs),
            static_cast<long long>(r.slowestBudgetMs), r.largestShare, static_cast<long long>(r.largestMs),
            static_cast<long long>(r.largestBudgetMs));
    }
    j += "},\n";
    j += format(
        "  \"runner\": {\"concurrency\": %d, \"cpuSeconds\": %.3f, \"wallSeconds\": %.3f, \"maxWakeDelayMs\": %lld},\n",
        use.concurrency, use.cpuSeconds, use.wallSeconds, static_cast<long long>(use.maxWakeDelayMs));
    j += "  \"records\": [";
    for (size_t i = 0; i < records.size(); ++i) {
        const GameRecord &r = records[i];
        const int w = r.task.whiteEngine;
        // The comma goes before each record except the first, so none trails and an empty list
        // stays valid JSON.
        j += i ? ",\n    " : "\n    ";
        j += format("{\"game\": %d, \"round\": %d, \"white\": %s, \"black\": %s, \"result\": \"%s\", ", r.task.number,
                    r.task.round, jsonString(nameOf(options, w)).c_str(), jsonString(nameOf(options, 1 - w)).c_str(),
                    resultText(r.result));
        // Termination, reason and FEN are appended directly, so the buffer size in format does not
        // limit them.
        j += "\"termination\": " + jsonString(r.termination) + ", \"reason\": " + jsonString(r.reason) +
             format(", \"plies\": %zu, ", r.moves.size()) + "\"fen\": " + jsonString(r.startFen) +
             format(", \"aborted\": %s}", r.aborted ? "true" : "false");
    }
    j += "\n  ]\n}\n";
    return j;
}
