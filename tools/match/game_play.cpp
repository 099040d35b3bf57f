/*
 * Plays one game by asking the side to move for its move, waiting on both sessions until a
 * deadline, and judging the reply by the clock, the board and the adjudicator, in that order.
 * GameReferee::play sets up the opening, starts the engines, runs the move loop and closes with
 * finish. The verdict gathers in record_, where the first result given to end stands, so later
 * checks cannot overturn it. Colours and engines are separate indexes: clocks go by side, while
 * sessions, faults and replies go by engine.
 */
#include "game_play.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/clock.h"

// Keeps two records that can come from different replies. After 900 ms of a 1000 ms budget (share
// 0.9) and 2000 ms of 60000 ms (share 0.03), the slowest reply is the second and the largest share
// is the first. A budget of zero or less has no share, so such a reply can count only as the
// slowest. Ties keep the earlier reply.
void ReplyRecord::add(int64_t ms, int64_t budgetMs) {
    if (ms > slowestMs) {
        slowestMs = ms;
        slowestBudgetMs = budgetMs;
    }
    if (budgetMs > 0) {
        const double share = static_cast<double>(ms) / static_cast<double>(budgetMs);
        if (share > largestShare) {
            largestShare = share;
            largestMs = ms;
            largestBudgetMs = budgetMs;
        }
    }
}

// Merges as the other overload adds: a time and its budget are replaced together, so each pair
// still describes one real reply.
void ReplyRecord::add(const ReplyRecord &o) {
    if (o.slowestMs > slowestMs) {
        slowestMs = o.slowestMs;
        slowestBudgetMs = o.slowestBudgetMs;
    }
    if (o.largestShare > largestShare) {
        largestShare = o.largestShare;
        largestMs = o.largestMs;
        largestBudgetMs = o.largestBudgetMs;
    }
}

namespace {

const char *sideName(int side) { return side == WHITE ? "White" : "Black"; }

// With a score the result reads like "+0.31/12 0.520s" (score, depth, time); without one it is the
// time alone, as the depth means little beside no score.
std::string moveComment(const SearchReport &report, int64_t ms) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3fs", static_cast<double>(ms) / 1000.0);
    if (!report.hasScore) return time;
    return report.text() + "/" + std::to_string(report.depth) + " " + time;
}

// Serves a single game: record_, the clocks' verdict and the board are never reset. It keeps
// pointers to the sessions and references to the settings and the stop flag, so these must outlive
// play.
class GameReferee {
public:
    GameReferee(const GameTask &task, EngineSession *const sessions[2], const GameSettings &settings,
                TablebaseJudge *tables, const std::atomic<bool> &stopping)
        : task_(task), settings_(settings), stopping_(stopping), adjudicator_(settings.adjudication, tables) {
        sessions_[0] = sessions[0];
        sessions_[1] = sessions[1];
        record_.task = task;
    }

    GameRecord play();

private:
    // With whiteEngine 1, White maps to engine 1 and Black to engine 0; sideOf is the inverse. The
    // expressions 1 - side and 1 - engine used throughout need both indexes to be 0 and 1.
    int engineOf(int side) const { return side == WHITE ? task_.whiteEngine : 1 - task_.whiteEngine; }
    int sideOf(int engine) const { return engine == task_.whiteEngine ? WHITE : BLACK; }
    void end(GameResult result, const std::string &reason, const std::string &termination) {
        // The first verdict stands and an aborted game gets none, so callers need not check
        // whether the game is already decided.
        if (record_.result != GameResult::NONE || record_.aborted) return;
        record_.result = result;
        record_.reason = reason;
        record_.termination = termination;
    }
    // The engine has lost by a fault; the reason names its side.
    void lose(int engine, const std::string &what, const std::string &termination) {
        const int side = sideOf(engine);
        end(winFor(1 - side), std::string(sideName(side)) + " " + what, termination);
    }
    bool startEngines();
    // Handles an event of the engine that is not to move; true when it ended the game.
    bool otherEvent(int engine, const EngineEvent &event);
    bool claim(int engine, const EngineEvent &event);
    void finish();

    GameTask task_;
    const GameSettings &settings_;
    const std::atomic<bool> &stopping_;
    EngineSession *sessions_[2];
    Arbiter board_;
    Adjudicator adjudicator_;
    GameRecord record_;
    int timeForfeit_ = -1;  // the engine that lost on time without its move
};

// Tries both engines even when the first fails, so that the faults of each are recorded and a
// double failure can be told from a single one. The board must already hold the opening, because
// newGame hands it to the engine.
bool GameReferee::startEngines() {
    bool ok = true;
    for (int engine = 0; engine < 2; ++engine) {
        std::string why;
        FaultCounts &faults = record_.faults[engine];
        SessionFailure failure = sessions_[engine]->ensureRunning(faults, why);
        if (failure == SessionFailure::NONE) failure = sessions_[engine]->newGame(board_, faults, why);
        if (failure == SessionFailure::NONE) continue;
        ok = false;
        // After a protocol failure the process is left running, since the engine did answer and
        // may still be used; a crashed or stalled one is ended here.
        if (failure != SessionFailure::PROTOCOL) sessions_[engine]->kill();
        const std::string termination = failure == SessionFailure::STALL ? "stalled connection" : "abandoned";
        // A result can be present here only from the failure of the first engine. The draw is then
        // written straight into the record, because end would keep that earlier verdict.
        if (record_.result == GameResult::NONE) {
            lose(engine, failure == SessionFailure::PROTOCOL ? "cannot play the game: " + why : "disconnects: " + why,
                 termination);
        } else {
            // Neither side could play.
            record_.result = GameResult::DRAW;
            record_.reason = "Neither engine could play";
            record_.termination = "abandoned";
        }
    }
    return ok;
}

bool GameReferee::claim(int engine, const EngineEvent &event) {
    const int side = sideOf(engine);
    // Black claiming a win for White, for example, is taken as Black's resignation and counts no
    // fault.
    if (event.claim == winFor(1 - side)) {
        // A claim of one's own loss is a resignation.
        end(event.claim, std::string(sideName(side)) + " resigns", "normal");
        return true;
    }
    // The game goes on by the board, so a claim of a win or a draw is false.
    ++record_.faults[engine].falseClaims;
    lose(engine,
         "makes a false claim: " + std::string(resultText(event.claim)) +
             (event.text.empty() ? "" : " {" + event.text + "}"),
         "rules infraction");
    return true;
}

// Also called by play for a rejection that comes from the engine to move. A move sent out of turn
// is not played but counted as a warning.
bool GameReferee::otherEvent(int engine, const EngineEvent &event) {
    FaultCounts &faults = record_.faults[engine];
    switch (event.kind) {
        case EngineEvent::ENDED:
            ++faults.crashes;
            lose(engine, "disconnects: " + sessions_[engine]->exitDescription(), "abandoned");
            return true;
        case EngineEvent::RESIGN:
            end(winFor(1 - sideOf(engine)), std::string(sideName(sideOf(engine))) + " resigns", "normal");
            return true;
        case EngineEvent::CLAIM:
            return claim(engine, event);
        case EngineEvent::REJECTED:
            // Only a rejection of the last move on the board loses the game, in either of the two
            // spellings the board keeps. A complaint about other text is a warning, and the game
            // goes on.
            if (!board_.moves().empty() &&
                (event.text == board_.moves().back() || event.text == board_.sanMoves().back())) {
                ++faults.rejectedMoves;
                lose(engine, "rejects the legal move " + event.text, "rules infraction");
                return true;
            }
            ++faults.warnings;
            return false;
        case EngineEvent::MOVE:
            ++faults.warnings;
            return false;
        case EngineEvent::ERROR_REPLY:
        case EngineEvent::UNKNOWN:
            ++faults.warnings;
            return false;
        default:
            return false;
    }
}

// Leaves each session ready for another game or ended. It can still change the faults, the reason
// and the termination, so it must run before the record is returned.
void GameReferee::finish() {
    for (int engine = 0; engine < 2; ++engine) {
        EngineSession *s = sessions_[engine];
        if (!s->running()) continue;
        if (!s->alive()) {
            s->kill();
            continue;
        }
        // A search can still be running when the game ended by a lapsed clock, by the other
        // engine's fault or by a stop of the match. It has to be settled first, or its late move
        // could be read as a reply in the next game.
        if (s->awaitingMove()) {
            s->stopThinking();
            if (!s->settle(monotonicMs() + settings_.timeouts.graceMs)) {
                ++record_.faults[engine].stalls;
                // An engine that answers nothing after its clock ran out has stalled rather than
                // been slow: one fault, not two.
                if (timeForfeit_ == engine) {
                    // The time loss counted in play becomes the stall counted just above, so the
                    // total rises by one, not two. The fields are set directly because end ignores
                    // a second verdict; the result itself stays as it was.
                    --record_.faults[engine].timeLosses;
                    record_.termination = "stalled connection";
                    record_.reason = std::string(sideName(sideOf(engine))) + " does not reply";
                }
                if (s->log()) s->log()->write('#', "no answer to the stop: the engine is restarted");
                s->kill();
                continue;
            }
        }
        s->gameOver(record_.result, record_.reason);
        if (s->spec().restart) s->shutDown();
    }
}

GameRecord GameReferee::play() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills a local structure, whereas gmtime would share a static one between games
    // running at the same time.
    gmtime_r(&now, &utc);
    char date[16], time[16];
    std::strftime(date, sizeof date, "%Y.%m.%d", &utc);
    std::strftime(time, sizeof time, "%H:%M:%S", &utc);
    record_.date = date;
    record_.time = time;

    board_.setChess960(settings_.chess960);
    // Returns without finish, since no engine has been asked for anything yet; aborted keeps the
    // game out of the score.
    if (!board_.setUp(task_.opening.fen)) {
        record_.aborted = true;
        record_.reason = "the opening position is refused";
        return record_;
    }
    for (const std::string &text : task_.opening.moves) {
        const Move move = board_.findCoordinate(text);
        // The opening is cut at the first move the board does not find, or once the game is over.
        // If the fifth move is unknown, play starts after the fourth.
        if (move == NO_MOVE || board_.result() != GameResult::NONE) break;
        board_.play(move);
        record_.moves.push_back({board_.sanMoves().back(), "book"});
    }
    record_.startFen = task_.opening.fen;
    // The engines see the opening as start position and moves; the board keeps them as moves.
    if (!startEngines()) {
        finish();
        return record_;
    }
    // Indexed by side, White first, with each engine's own time control. They are made after the
    // start of the engines, so neither the start nor the book moves cost time.
    GameClock clocks[2] = {GameClock(sessions_[engineOf(WHITE)]->spec().tc),
                           GameClock(sessions_[engineOf(BLACK)]->spec().tc)};
    const Timeouts &t = settings_.timeouts;
    while (record_.result == GameResult::NONE && board_.result() == GameResult::NONE) {
        if (stopping_.load()) {
            record_.aborted = true;
            break;
        }
        const int side = board_.sideToMove(), engine = engineOf(side), other = 1 - engine;
        EngineSession *mover = sessions_[engine];
        GameClock &clock = clocks[side];
        mover->requestMove(board_, clock, clocks[1 - side]);
        // Time runs from the moment the request has been sent, so the sending is not charged to
        // the engine.
        const int64_t start = monotonicMs();
        const int64_t budget = clock.budgetMs();
        // A budget of 1000 ms with a margin of 50 gives a deadline 1050 ms after the start. A
        // negative budget means there is no time limit, and the stall limit applies. The deadline
        // is fixed for the move: info lines and warnings do not extend it.
        int64_t deadline = budget >= 0 ? start + std::max<int64_t>(budget, 0) + t.marginMs : start + t.stallMs;
        bool moved = false;
        while (!moved && record_.result == GameResult::NONE) {
            EngineEvent event;
            const int from = EngineSession::waitForEvent({sessions_[0], sessions_[1]}, deadline, event);
            // The flag is read when the wait returns, and the event that came with it is dropped.
            // Leaving the inner loop relies on the flag staying set, because the outer loop tests
            // it again before it would request another move.
            if (stopping_.load()) {
                record_.aborted = true;
                break;
            }
            if (from < 0) {
                if (budget < 0) {
                    ++record_.faults[engine].stalls;
                    lose(engine, "does not reply", "stalled connection");
                    break;
                }
                ++record_.faults[engine].timeLosses;
                timeForfeit_ = engine;
                // If the opponent has no mating material the game is drawn, but the time loss
                // still counts as a fault of the engine.
                if (!board_.hasMatingMaterial(1 - side))
                    end(GameResult::DRAW, std::string(sideName(side)) + " loses on time; the opponent cannot mate",
                        "time forfeit");
                else
                    lose(engine, "loses on time", "time forfeit");
                record_.replies[engine].add(monotonicMs() - start, budget);
                break;
            }
            // The mover's search and deadline go on meanwhile; if the event ended the game, the
            // loop condition sees the result and finish stops the search.
            if (from == other) {
                otherEvent(other, event);
                continue;
            }
            const int64_t elapsed = monotonicMs() - start;
            // A break in here leaves the switch, not the loop; the loop ends by moved or by a
            // result in the record.
            switch (event.kind) {
                case EngineEvent::ENDED:
                    ++record_.faults[engine].crashes;
                    lose(engine, "disconnects: " + mover->exitDescription(), "abandoned");
                    break;
                case EngineEvent::MOVE: {
                    // Marked before the move is judged, so that finish does not wait for a reply
                    // that has already come.
                    mover->moveArrived();
                    record_.replies[engine].add(elapsed, budget);
                    // The clock is judged before the move is read: a move that mates but comes too
                    // late still loses on time.
                    if (!clock.charge(elapsed, t.marginMs)) {
                        ++record_.faults[engine].timeLosses;
                        if (!board_.hasMatingMaterial(1 - side))
                            end(GameResult::DRAW,
                                std::string(sideName(side)) + " loses on time; the opponent cannot mate",
                                "time forfeit");
                        else
                            lose(engine, "loses on time", "time forfeit");
                        break;
                    }
                    const Move move = mover->spec().protocol == Protocol::UCI ? board_.findCoordinate(event.text)
                                                                              : board_.findMove(event.text);
                    if (move == NO_MOVE) {
                        ++record_.faults[engine].illegalMoves;
                        lose(engine, "makes an illegal move: " + event.text, "illegal move");
                        break;
                    }
                    // Copied, because report() returns a reference into the session and the calls
                    // below may change what it holds.
                    const SearchReport report = mover->report();
                    board_.play(move);
                    mover->ownMovePlayed();
                    record_.moves.push_back({board_.sanMoves().back(), moveComment(report, elapsed)});
                    moved = true;
                    // A result by the rules, such as mate, goes before any adjudication.
                    if (board_.result() == GameResult::NONE) {
                        std::string reason;
                        GameResult verdict =
                            adjudicator_.afterMove(board_, side, report.hasScore, report.adjudicationScore(), reason);
                        if (verdict != GameResult::NONE) end(verdict, reason, "adjudication");
                    }
                    break;
                }
                case EngineEvent::RESIGN:
                    mover->moveArrived();
                    end(winFor(1 - side), std::string(sideName(side)) + " resigns", "normal");
                    break;
                case EngineEvent::CLAIM:
                    mover->moveArrived();
                    claim(engine, event);
                    break;
                case EngineEvent::REJECTED:
                    otherEvent(engine, event);
                    // When the rejection was only a warning, the engine still owes its move and
                    // the wait goes on.
                    if (record_.result != GameResult::NONE) mover->moveArrived();
                    break;
                case EngineEvent::ERROR_REPLY:
                case EngineEvent::UNKNOWN:
                    ++record_.faults[engine].warnings;
                    break;
                // Info lines and draw offers have no effect on the game here.
                default:
                    break;
            }
        }
    }
    // Reached with no result when the board ended the game, which includes an opening that was
    // already over.
    if (record_.result == GameResult::NONE && !record_.aborted) end(board_.result(), board_.reason(), "normal");
    finish();
    return record_;
}

}  // namespace

GameRecord playGame(const GameTask &task, EngineSession *const sessions[2], const GameSettings &settings,
                    TablebaseJudge *tables, const std::atomic<bool> &stopping) {
    GameReferee referee(task, sessions, settings, tables, stopping);
    return referee.play();
}
