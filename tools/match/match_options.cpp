/*
 * Turns the command line into a MatchOptions and supplies the usage text. parseMatchOptions walks
 * the words once, and its helpers move the shared index past the values they take, so the loop
 * always resumes at the next option. The settings of the engines are only collected during the
 * walk and applied after it, which lets -each and -variant stand before or after -engine. Parsing
 * stops at the first problem with a message in error, and the options may then be partly filled.
 */
#include "match_options.h"

#include <cstdlib>
#include <utility>

namespace {

// The whole text must be a number: "12" is read, "12x" is refused, though value is then already
// 12. The empty text needs its own test, because strtol would stop at its end and it would pass as
// 0.
bool number(const std::string &text, long &value) {
    if (text.empty()) return false;
    char *end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0';
}

// Same rule as number, but strtod also takes forms such as "1e-2" for 0.01.
bool decimal(const std::string &text, double &value) {
    if (text.empty()) return false;
    char *end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0';
}

// Quotes a word for the shell unless it needs none.
std::string shellWord(const std::string &word) {
    // An empty word is quoted too, as '' in the command, since otherwise the argument would
    // vanish.
    if (!word.empty() && word.find_first_of(" \t'\"\\$`;&|<>()*?[]#~") == std::string::npos) return word;
    std::string quoted = "'";
    // Nothing is special between single quotes except the quote itself, so each one closes the
    // quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// One KEY=VALUE setting of an engine (or of -each).
bool engineSetting(const std::string &key, const std::string &value, EngineSpec &spec, std::string &error) {
    long n = 0;
    // Most keys overwrite what an earlier word set, which is how an engine's own words prevail
    // over -each. The keys arg, option. and init add to what is there, so entries from both
    // sources stay, in the order given.
    if (key == "cmd") {
        spec.command = value;
    } else if (key == "arg") {
        // Joined to the command text, so arg must come after cmd: a later cmd replaces the whole
        // command, with the arguments already added.
        spec.command += ' ';
        spec.command += shellWord(value);
    } else if (key == "name") {
        spec.name = value;
    } else if (key == "dir") {
        spec.dir = value;
    } else if (key == "proto") {
        // The refusals here use the comma operator: the message is stored in error, then false is
        // returned.
        if (value == "uci")
            spec.protocol = Protocol::UCI;
        else if (value == "xboard" || value == "cecp")
            spec.protocol = Protocol::XBOARD;
        else
            return error = "proto must be uci or xboard, not " + value, false;
    } else if (key.compare(0, 7, "option.") == 0) {
        // Cuts the seven characters of "option.", so option.Hash=64 gives the pair Hash and 64.
        // The name is not checked here.
        spec.options.emplace_back(key.substr(7), value);
    } else if (key == "init" || key == "initstr") {
        spec.initLines.push_back(value);
    } else if (key == "hash") {
        // Zero is refused because a hashMb of 0 in the spec stands for the engine's own size.
        if (!number(value, n) || n <= 0) return error = "hash needs MiB", false;
        spec.hashMb = static_cast<int>(n);
    } else if (key == "threads") {
        if (!number(value, n) || n <= 0) return error = "threads needs a count", false;
        spec.threads = static_cast<int>(n);
    } else if (key == "nps") {
        if (!number(value, n) || n <= 0) return error = "nps needs a count", false;
        spec.nps = n;
    } else if (key == "restart") {
        // Other values, "off" as well as a misspelt word, switch it off without an error.
        spec.restart = value == "on" || value == "1" || value == "true";
    } else if (key == "tc") {
        if (!parseClockText(value, spec.tc)) return error = "tc: cannot read " + value, false;
    } else if (key == "st") {
        int64_t ms = parseSeconds(value);
        if (ms <= 0) return error = "st: cannot read " + value, false;
        spec.tc.moveTimeMs = ms;
        // A base time left by an earlier tc=, from -each for example, would otherwise remain
        // beside the fixed time per move.
        spec.tc.baseMs = 0;
    } else if (key == "depth") {
        if (!number(value, n) || n <= 0) return error = "depth needs a number", false;
        // Depth and nodes leave the clock settings alone, so they can be combined with tc= or st=.
        spec.tc.depth = static_cast<int>(n);
    } else if (key == "nodes") {
        if (!number(value, n) || n <= 0) return error = "nodes needs a number", false;
        spec.tc.nodes = n;
    } else if (key == "ponder") {
        // The runner never asks for pondering; accepted for the habit of other runners' scripts.
    } else {
        return error = "unknown engine setting " + key, false;
    }
    return true;
}

// The KEY=VALUE words after an option, up to the next option.
std::vector<std::pair<std::string, std::string>> settings(const std::vector<std::string> &args, size_t &i) {
    // Leaves i on the last word taken, so the ++i of the caller's loop lands on the next option.
    // Without such words i stays where it was and the list is empty.
    std::vector<std::pair<std::string, std::string>> out;
    // The test looks at the first character of the word, so a negative value is fine after its
    // key: elo0=-5 is a setting, while a word starting with a dash ends the list. An empty word
    // ends it too.
    while (i + 1 < args.size() && args[i + 1].size() > 0 && args[i + 1][0] != '-') {
        const std::string &word = args[++i];
        // Splits at the first equals sign, so a value may contain more of them: init=a=b gives
        // init and "a=b". A word without one becomes a key with an empty value, which the caller
        // accepts or refuses.
        size_t eq = word.find('=');
        if (eq == std::string::npos)
            out.emplace_back(word, "");
        else
            out.emplace_back(word.substr(0, eq), word.substr(eq + 1));
    }
    return out;
}

}  // namespace

const char *matchUsage() {
    // Nothing ties this text to the parser: a new option or key has to be added both here and in
    // the branches below.
    return "usage: torvane-match -engine KEY=VALUE... -engine KEY=VALUE... [-each KEY=VALUE...] [options]\n"
           "engine keys: cmd= name= proto=uci|xboard dir= arg= option.NAME=VALUE init=LINE hash=MB threads=N\n"
           "             nps=N restart=on tc=T+I|M/T+I st=S depth=N nodes=N\n"
           "options: -rounds N -games 1|2 -repeat -concurrency N -variant standard|fischerandom\n"
           "         -openings file=F format=epd|pgn order=sequential|random seed=N plies=N start=N\n"
           "           (default: torvane-openings.pgn beside the runner, else the start position; file=none\n"
           "           for the start position; with -variant fischerandom: the 960 start positions)\n"
           "         -sprt elo0=E elo1=E alpha=A beta=B model=normalized|logistic\n"
           "         -resign movecount=C score=S  -draw movenumber=N movecount=C score=S  -maxmoves N\n"
           "         -tb PATH -tbpieces N  -margin MS -timeout MS -synctimeout MS -featuretimeout MS\n"
           "         -grace MS -stalltimeout MS  -pgnout FILE -json FILE -log DIR -event NAME -quiet\n";
}

// Expects options with an empty engines list, since the two engines are appended and then compared
// as entries 0 and 1.
bool parseMatchOptions(const std::vector<std::string> &args, MatchOptions &options, std::string &error) {
    std::vector<std::vector<std::pair<std::string, std::string>>> engineWords;
    std::vector<std::pair<std::string, std::string>> each;
    long n = 0;
    double x = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        // Drops one of two leading dashes, so --rounds is handled as -rounds.
        if (option.compare(0, 2, "--") == 0) option.erase(0, 1);
        // Takes the next word whatever it begins with, unlike settings, and moves i onto it. It
        // fails when the option is the last word.
        auto value = [&](std::string &out) {
            if (i + 1 >= args.size()) return error = option + " needs a value", false;
            out = args[++i];
            return true;
        };
        // Reads a whole number of at least least. The variable passed in may be changed even on
        // failure, so callers read into n and store it in the options after success.
        auto count = [&](long &out, long least) {
            std::string text;
            if (!value(text)) return false;
            if (!number(text, out) || out < least) return error = option + ": cannot read " + text, false;
            return true;
        };
        std::string text;
        if (option == "-engine") {
            // Kept as raw pairs, because an -each or -variant further on can still affect the
            // engine.
            engineWords.push_back(settings(args, i));
        } else if (option == "-each") {
            for (auto &setting : settings(args, i)) each.push_back(setting);
        } else if (option == "-rounds") {
            if (!count(n, 1)) return false;
            options.rounds = static_cast<int>(n);
        } else if (option == "-games") {
            if (!count(n, 1)) return false;
            // More games are refused rather than cut to 2, as the number would otherwise be
            // quietly misread.
            if (n > 2) return error = "-games is 1 or 2 (the games of a round); -rounds sets how many", false;
            options.gamesPerRound = static_cast<int>(n);
        } else if (option == "-repeat") {
            options.repeat = true;
            // "-repeat 2" as fastchess writes it
            if (i + 1 < args.size() && args[i + 1] == "2") ++i;
        } else if (option == "-concurrency") {
            if (!count(n, 1)) return false;
            options.concurrency = static_cast<int>(n);
        } else if (option == "-variant") {
            if (!value(text)) return false;
            if (text == "fischerandom" || text == "chess960" || text == "frc")
                options.chess960 = true;
            else if (text == "standard" || text == "normal")
                options.chess960 = false;
            else
                return error = "-variant is standard or fischerandom, not " + text, false;
        } else if (option == "-openings") {
            // The keys are independent and may come in any order, a repeated one replacing the
            // former. The key policy is accepted without effect.
            for (auto &[k, v] : settings(args, i)) {
                if (k == "file") {
                    options.openings.file = v;
                } else if (k == "format") {
                    if (v != "epd" && v != "pgn" && v != "fen") return error = "openings format: epd or pgn", false;
                    // "fen" is another word for "epd", so later code meets just the two format
                    // names.
                    options.openings.format = v == "fen" ? "epd" : v;
                } else if (k == "order") {
                    if (v != "random" && v != "sequential")
                        return error = "openings order: sequential or random", false;
                    options.openings.random = v == "random";
                } else if (k == "seed") {
                    if (!number(v, n) || n < 0) return error = "openings seed: cannot read " + v, false;
                    options.openings.seed = static_cast<uint64_t>(n);
                } else if (k == "plies") {
                    if (!number(v, n) || n < 0) return error = "openings plies: cannot read " + v, false;
                    options.openings.plies = static_cast<int>(n);
                } else if (k == "start") {
                    if (!number(v, n) || n < 1) return error = "openings start: cannot read " + v, false;
                    options.openings.start = static_cast<int>(n);
                } else if (k == "policy") {
                } else {
                    return error = "unknown openings setting " + k, false;
                }
            }
        } else if (option == "-sprt") {
            // Giving -sprt is enough to enable the test; settings left out keep the defaults of
            // the spec.
            options.sprt.enabled = true;
            for (auto &[k, v] : settings(args, i)) {
                if (k == "model") {
                    if (v == "normalized" || v == "normalised")
                        options.sprt.model = SprtModel::NORMALISED;
                    else if (v == "logistic")
                        options.sprt.model = SprtModel::LOGISTIC;
                    else
                        return error = "sprt model: normalized or logistic", false;
                    // The model is a word, so it must not reach the decimal reading below.
                    continue;
                }
                if (!decimal(v, x)) return error = "sprt " + k + ": cannot read " + v, false;
                if (k == "elo0")
                    options.sprt.elo0 = x;
                else if (k == "elo1")
                    options.sprt.elo1 = x;
                else if (k == "alpha")
                    options.sprt.alpha = x;
                else if (k == "beta")
                    options.sprt.beta = x;
                else
                    return error = "unknown sprt setting " + k, false;
            }
            // Checked after the settings are read, as their order is free. The negated comparison
            // also refuses an elo that is not a number. With alpha and beta at 0.05 the sum is 0.1
            // and passes; at 0.5 each the sum is 1, where the two stopping bounds of the test
            // would fall together.
            const SprtSpec &s = options.sprt;
            if (!(s.elo0 < s.elo1) || s.alpha <= 0 || s.beta <= 0 || s.alpha + s.beta >= 1)
                return error = "sprt: elo0 < elo1 and 0 < alpha, beta with alpha + beta < 1", false;
        } else if (option == "-resign") {
            for (auto &[k, v] : settings(args, i)) {
                // The value is read before the key is known, so both settings must be whole
                // numbers from 0 up. The score is thus given without a minus sign. A bare -resign
                // changes nothing.
                if (!number(v, n) || n < 0) return error = "resign " + k + ": cannot read " + v, false;
                if (k == "movecount" || k == "count")
                    options.adjudication.resignCount = static_cast<int>(n);
                else if (k == "score")
                    options.adjudication.resignScore = static_cast<int>(n);
                else
                    return error = "unknown resign setting " + k, false;
            }
        } else if (option == "-draw") {
            // Works as -resign does, with a move number besides the count and the score.
            for (auto &[k, v] : settings(args, i)) {
                if (!number(v, n) || n < 0) return error = "draw " + k + ": cannot read " + v, false;
                if (k == "movenumber" || k == "number")
                    options.adjudication.drawNumber = static_cast<int>(n);
                else if (k == "movecount" || k == "count")
                    options.adjudication.drawCount = static_cast<int>(n);
                else if (k == "score")
                    options.adjudication.drawScore = static_cast<int>(n);
                else
                    return error = "unknown draw setting " + k, false;
            }
        } else if (option == "-maxmoves") {
            if (!count(n, 1)) return false;
            options.adjudication.maxMoves = static_cast<int>(n);
        } else if (option == "-tb") {
            if (!value(options.adjudication.tablebasePath)) return false;
        } else if (option == "-tbpieces") {
            if (!count(n, 3)) return false;
            options.adjudication.tablebasePieces = static_cast<int>(n);
        } else if (option == "-margin") {
            // Unlike the timeouts below, the margin may be 0: the referee then stops waiting
            // exactly at the end of the budget.
            if (!count(n, 0)) return false;
            options.timeouts.marginMs = static_cast<int>(n);
        } else if (option == "-timeout") {
            // Sets the limit for the handshake alone; the other waits have options of their own.
            if (!count(n, 1)) return false;
            options.timeouts.handshakeMs = static_cast<int>(n);
        } else if (option == "-synctimeout") {
            if (!count(n, 1)) return false;
            options.timeouts.syncMs = static_cast<int>(n);
        } else if (option == "-featuretimeout") {
            if (!count(n, 1)) return false;
            options.timeouts.featureMs = static_cast<int>(n);
        } else if (option == "-grace") {
            if (!count(n, 1)) return false;
            options.timeouts.graceMs = static_cast<int>(n);
        } else if (option == "-stalltimeout") {
            if (!count(n, 1)) return false;
            options.timeouts.stallMs = static_cast<int>(n);
        } else if (option == "-pgnout") {
            if (!value(options.pgnFile)) return false;
            // "-pgnout file=F" as fastchess writes it
            if (options.pgnFile.compare(0, 5, "file=") == 0) options.pgnFile.erase(0, 5);
        } else if (option == "-json") {
            if (!value(options.jsonFile)) return false;
        } else if (option == "-log") {
            if (!value(options.logDir)) return false;
        } else if (option == "-event") {
            if (!value(options.event)) return false;
        } else if (option == "-quiet") {
            options.quiet = true;
        } else {
            // Shows the word as it was typed, before a double dash was shortened. A stray value,
            // such as the 20 in "-rounds 10 20", ends up here too.
            return error = "unknown option " + args[i], false;
        }
    }
    if (engineWords.size() != 2) return error = "a match needs two engines, each given by -engine", false;
    for (auto &words : engineWords) {
        EngineSpec spec;
        // -each first, then the engine's own words override it.
        for (auto *source : {&each, &words})
            for (auto &[k, v] : *source)
                if (!engineSetting(k, v, spec, error)) return false;
        // Tested after both sources are applied, so the command or the limit may come from -each
        // alone.
        if (spec.command.empty()) return error = "an engine needs cmd=", false;
        if (!spec.tc.limited()) return error = "an engine needs a limit: tc=, st=, depth= or nodes=", false;
        // The variant belongs to the match, so both engines get the same one, and it is known for
        // certain only after the walk.
        spec.chess960 = options.chess960;
        if (spec.name.empty()) {
            // "./bin/foo -x" gives "./bin/foo" and then "foo". Without a slash rfind returns npos,
            // and npos + 1 wraps to 0, so the whole word is kept.
            std::string first = spec.command.substr(0, spec.command.find(' '));
            spec.name = first.substr(first.rfind('/') + 1);
        }
        options.engines.push_back(spec);
    }
    // Two engines named foo become foo and foo-2, so they can be told apart by name, as when a
    // program plays itself with different options.
    if (options.engines[0].name == options.engines[1].name) options.engines[1].name += "-2";
    return true;
}
