/*
 * Plays the match on a pool of threads and reports it. run prepares openings, tablebases and
 * output files, starts the workers and, after joining them, prints the summary and writes the
 * JSON. Each worker keeps one pair of engine sessions and loops: nextTask hands out a game,
 * playGame plays it, finished books the result. These two methods share one lock, which guards the
 * game counter, tally, records and PGN file. An SPRT verdict raises stopping_, which ends the
 * handing out of games and is also passed to the games in progress.
 */
#include "match_runner.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <thread>

#include "platform/clock.h"
#include "platform/module_directory.h"

// The options are copied, because run later fills in the openings.
MatchRunner::MatchRunner(const MatchOptions &options) : options_(options) {
    settings_.timeouts = options.timeouts;
    settings_.adjudication = options.adjudication;
    settings_.chess960 = options.chess960;
}

MatchRunner::~MatchRunner() {
    if (pgn_ != nullptr) std::fclose(pgn_);
}

bool MatchRunner::nextTask(GameTask &task) {
    std::lock_guard<std::mutex> hold(lock_);
    if (stopping_.load() || nextGame_ >= options_.totalGames()) return false;
    const int i = nextGame_++;
    task.number = i + 1;
    // Both games of a pair share an opening and swap colours. Index 4 is the first game of pair 2,
    // with engine 0 as White; it belongs to round 3 with two games per round, otherwise to round
    // 5. The modulo reuses openings when they run out and needs at least one.
    if (options_.paired()) {
        task.pair = i / 2;
        task.whiteEngine = i % 2;
        task.opening = openings_[static_cast<size_t>(task.pair) % openings_.size()];
        task.round = options_.gamesPerRound == 2 ? i / 2 + 1 : i + 1;
    } else {
        task.pair = -1;
        task.whiteEngine = i % 2;
        task.opening = openings_[static_cast<size_t>(i) % openings_.size()];
        task.round = i + 1;
    }
    return true;
}

// Called by the workers in the order games end, not by number. The lock also keeps PGN games and
// progress lines whole.
void MatchRunner::finished(GameRecord record) {
    std::lock_guard<std::mutex> hold(lock_);
    // A game cut off without a result leaves no trace in tally, PGN or records; an aborted game
    // that has a result is counted.
    if (record.aborted && record.result == GameResult::NONE) {
        if (!options_.quiet) std::printf("Game %d stopped with the match\n", record.task.number);
        return;
    }
    tally_.add(record);
    if (options_.sprt.enabled) {
        llr_ = sprtLlr(options_.sprt, tally_.pairs);
        verdict_ = options_.sprt.verdict(llr_);
        if (verdict_ != SprtVerdict::CONTINUE) stopping_ = true;
    }
    if (pgn_ != nullptr) writePgnGame(pgn_, options_, record);
    if (!options_.quiet) {
        std::printf("%s\n", progressLine(options_, record, tally_, llr_).c_str());
        std::fflush(stdout);
    }
    // The move empties the record, so it has to come after the PGN and the progress line.
    records_.push_back(std::move(record));
}

void MatchRunner::worker(int slot) {
    // The reference points into loads_, which must not be resized while workers run; run sizes it
    // before starting them.
    RunnerLoad &load = loads_[static_cast<size_t>(slot)];
    std::unique_ptr<EngineSession> sessions[2] = {makeSession(options_.engines[0], settings_.timeouts, load),
                                                  makeSession(options_.engines[1], settings_.timeouts, load)};
    ProtocolLog logs[2];
    ProtocolLog idle[2];
    for (int e = 0; e < 2; ++e) sessions[e]->setLog(&logs[e]);
    GameTask task;
    while (nextTask(task)) {
        for (int e = 0; e < 2; ++e) {
            std::string path;
            if (!options_.logDir.empty()) {
                char name[64];
                // Game 7 of an engine called abc logs to game0007-abc.log in the log folder.
                std::snprintf(name, sizeof name, "/game%04d-", task.number);
                path = options_.logDir + name + options_.engines[static_cast<size_t>(e)].name + ".log";
            }
            logs[e].open(path);
        }
        EngineSession *const pointers[2] = {sessions[0].get(), sessions[1].get()};
        finished(playGame(task, pointers, settings_, tables_.get(), stopping_));
    }
    // The sessions hold the addresses of the logs, which are destroyed first as they were declared
    // later, so the shutdown happens while both exist.
    for (int e = 0; e < 2; ++e) sessions[e]->shutDown();
}

// Returns 2 when the openings cannot be loaded or an output file cannot be opened, otherwise 0,
// whatever the match result.
int MatchRunner::run() {
    int skipped = 0;
    std::string error;
    options_.openings.chess960 = options_.chess960;
    if (options_.openings.file == "none") {
        options_.openings.file.clear();
    } else if (options_.openings.file.empty() && options_.chess960) {
        options_.openings.chess960Starts = true;
    } else if (options_.openings.file.empty()) {
        // The project's own set beside the runner, or where an installed runner keeps its data;
        // the start position when it is in neither.
        for (const std::string &folder : {moduleDirectory(), shareDirectory()}) {
            const std::string path = folder + "torvane-openings.pgn";
            // Without this test an empty folder would mean a search in the current directory. The
            // name is appended as is, so a folder must end with a slash.
            if (folder.empty()) continue;
            if (std::FILE *f = std::fopen(path.c_str(), "r")) {
                std::fclose(f);
                options_.openings.file = path;
                options_.openings.format = "pgn";
                break;
            }
        }
    }
    if (!loadOpenings(options_.openings, openings_, skipped, error)) {
        std::fprintf(stderr, "torvane-match: %s\n", error.c_str());
        return 2;
    }
    if (skipped > 0) std::printf("Openings: %d skipped (not a legal position or line)\n", skipped);
    if (!options_.adjudication.tablebasePath.empty()) {
        tables_ = std::make_unique<TablebaseJudge>();
        if (tables_->open(options_.adjudication.tablebasePath) == 0) {
            std::fprintf(stderr, "torvane-match: no tablebases in %s\n", options_.adjudication.tablebasePath.c_str());
            // Missing tablebases do not stop the match: the pointer is null again and the games
            // get no judge.
            tables_.reset();
        }
    }
    if (!options_.pgnFile.empty()) {
        pgn_ = std::fopen(options_.pgnFile.c_str(), "w");
        if (pgn_ == nullptr) {
            std::fprintf(stderr, "torvane-match: cannot write %s\n", options_.pgnFile.c_str());
            return 2;
        }
    }
    if (!options_.logDir.empty()) ::mkdir(options_.logDir.c_str(), 0777);
    int concurrency = options_.concurrency;
    // hardware_concurrency may return 0 when the count is unknown; the maximum turns the resulting
    // -1 into 1. Eight cores give 7 workers, and a match of 4 games then uses 4.
    if (concurrency <= 0) concurrency = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
    concurrency = std::min(concurrency, options_.totalGames());
    loads_.assign(static_cast<size_t>(concurrency), RunnerLoad());

    const int64_t start = monotonicMs();
    std::vector<std::thread> workers;
    for (int slot = 0; slot < concurrency; ++slot) workers.emplace_back(&MatchRunner::worker, this, slot);
    // After the joins this thread is alone, so tally, records and loads are read without the lock.
    for (std::thread &t : workers) t.join();

    RunnerUse use;
    use.concurrency = concurrency;
    use.wallSeconds = static_cast<double>(monotonicMs() - start) / 1000.0;
    rusage self{};
    ::getrusage(RUSAGE_SELF, &self);
    // RUSAGE_SELF covers all threads of the runner but not its child processes. User and system
    // time are added.
    use.cpuSeconds = static_cast<double>(self.ru_utime.tv_sec + self.ru_stime.tv_sec) +
                     static_cast<double>(self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1e6;
    for (const RunnerLoad &l : loads_) use.maxWakeDelayMs = std::max(use.maxWakeDelayMs, l.maxWakeDelayMs);

    // Records arrive in the order games ended; sorting gives the JSON the order of play.
    std::sort(records_.begin(), records_.end(),
              [](const GameRecord &x, const GameRecord &y) { return x.task.number < y.task.number; });
    std::printf("%s", summaryText(options_, tally_, llr_, verdict_, use).c_str());
    std::fflush(stdout);
    if (!options_.jsonFile.empty()) {
        std::FILE *json = std::fopen(options_.jsonFile.c_str(), "w");
        if (json == nullptr) {
            std::fprintf(stderr, "torvane-match: cannot write %s\n", options_.jsonFile.c_str());
            return 2;
        }
        std::fputs(jsonSummary(options_, tally_, llr_, verdict_, use, records_).c_str(), json);
        std::fclose(json);
    }
    return 0;
}
