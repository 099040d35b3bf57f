#include "search/search_driver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "board/game.h"
#include "book/opening_book.h"
#include "eval/evaluation_preparation.h"
#include "frontend/shared_flags.h"
#include "platform/clock.h"
#include "search/node_search.h"
#include "search/node_state.h"
#include "search/ordering_tables.h"
#include "search/principal_variation.h"
#include "search/search_board.h"
#include "search/thinking_output.h"
#include "search/time_control.h"
#include "search/transposition_table.h"

std::atomic<int32_t> bestScore{NO_SCORE};
std::atomic<uint64_t> nodeCount{0};
std::atomic<uint32_t> searchStartTime{0};
std::atomic<int32_t> iterationDepth{0};
std::atomic<int32_t> currentRootMove{0};
std::atomic<int32_t> rootMovesTotal{0};
std::atomic<int32_t> rootMovesLeft{0};
bool rootMoveFromBook = false;
int32_t rootMaterial = 0;
int32_t extensionPlyLimit = 0;
int32_t maxIterations = 60;
int32_t deepestPly = 0;
bool stopsDeferred = false;
RootSearchObserver rootSearchObserver = nullptr;

namespace {

constexpr int SCORE_DROP = 133;
constexpr int EASY_MOVE_MARGIN = 2000;
// With a single reply: iterations up to 7 (the reply and six plies after it) within a twentieth of
// the budget.
constexpr int SINGLE_REPLY_ITERATIONS = 8;
constexpr int SINGLE_REPLY_SHARE = 20;

bool isMateScore(int s) {
    int a = std::abs(s);
    return a > MATE_RANGE && a <= MATE_SCORE;
}

void setEntryScore(ScoredMove &entry, int score) {
    entry = static_cast<ScoredMove>((static_cast<uint32_t>(score) << 16) | (static_cast<uint32_t>(entry) & 0xFFFF));
}

int entryCount(const ScoredMove *list) {
    int n = 0;
    while (n < MAX_MOVES - 1 && list[n] != 0) ++n;
    return n;
}

void resetScores(ScoredMove *list) {
    for (int i = 0; list[i] != 0; ++i) setEntryScore(list[i], -INFINITE_SCORE);
}

uint32_t elapsedMs() { return tickCount() - searchStartTime.load(std::memory_order_relaxed); }

// A root move searched within the root window (alpha, beta), scored from the root side's view.
int searchRootMove(int side, Move move, int flags, int depth, int alpha, int beta, const Position &root) {
    checkClock();
    const int v = -rootSearch(side, move, flags, depth - 1, -beta, -alpha, root);
    if (rootSearchObserver != nullptr) rootSearchObserver(depth, move, flags, alpha, beta, v);
    return v;
}

}  // namespace

int rootSearch(int side, Move move, int flags, int plies, int alpha, int beta, const Position &root) {
    const NodeState rootNode = nodeStateOf(root);
    fillSearchBoard(root);
    const int m = move & 0xFFFF;
    if (side == BLACK) return searchNodeWhite(m, flags, plies * ONE_PLY, alpha, beta, &rootNode);
    return searchNodeBlack(m, flags, plies * ONE_PLY, alpha, beta, &rootNode);
}

void sortRootMoves(ScoredMove *list) {
    static ScoredMove copy[MAX_MOVES];
    const int n = entryCount(list);
    std::memcpy(copy, list, static_cast<size_t>(n) * sizeof(ScoredMove));
    std::stable_sort(copy, copy + n, [](ScoredMove a, ScoredMove b) { return moveScore(a) > moveScore(b); });
    std::memcpy(list, copy, static_cast<size_t>(n) * sizeof(ScoredMove));
}

bool shouldStop(int scoreChange, int depth, const StopRecord &record) {
    if (abortSearch.load() != 0) return true;
    if (softTimeExpired.load() != 0 && firstIterationPending.load() == 0 && scoreChange > -SCORE_DROP &&
        record.changesThisIteration < 3)
        return true;
    return record.iterationFinished && record.easyMove && record.changesThisSearch == 0 && depth >= 9;
}

bool orderRootMoves(int side, ScoredMove *list, const Position &root) {
    resetScores(list);
    iterationDepth.exchange(0);
    extensionPlyLimit = 0;
    try {
        for (int i = 0; list[i] != 0; ++i) {
            if (isMarkedIllegal(list[i])) continue;
            setEntryScore(list[i], -rootSearch(side, list[i], 0, 0, -INFINITE_SCORE, INFINITE_SCORE, root));
        }
    } catch (const SearchAborted &) {
    }
    sortRootMoves(list);
    const int best = moveScore(list[0]);
    for (int i = 1; list[i] != 0; ++i)
        if (!isMarkedIllegal(list[i]) && moveScore(list[i]) >= best - EASY_MOVE_MARGIN) return false;
    return true;
}

int searchRoot(int side, ScoredMove *list, int previousScore, int halfWidth, int, int64_t softBudget,
               int64_t hardBudget, int &depthLimit, int fresh, Position &root, int uci) {
    bestScore.exchange(NO_SCORE);
    rootMoveFromBook = false;
    nodeCount.store(0);
    deepestPly = 0;
    searchStartTime.store(tickCount());
    failHighPending.store(0);
    scoreDropping.store(0);
    if (fresh) clearPv();
    computeKeys(root);

    const int total = entryCount(list);
    // The book is not asked while analysing, nor in a search that only a stop ends.
    if (useBook && analyzeMode.load() == 0 && softBudget != UNLIMITED_BUDGET && bookMoveAtRoot(list, root)) {
        currentRootMove.exchange(list[0] & 0xFFFF);
        bestScore.exchange(NO_SCORE);
        {
            LockGuard guard(pvLock);
            std::memset(displayVariation, 0, sizeof displayVariation);
            displayVariation[0] = list[0] & 0xFFFF;
        }
        nodeCount.store(1);
        printThinking(list, list[0] & 0xFFFF, 0, 1, 2, side, root, uci);
        rootMovesTotal.store(total);
        rootMovesLeft.store(total - 1);
        iterationDepth.exchange(0);
        rootMoveFromBook = true;
        return 1;
    }

    prepareEvaluation(root);
    rootMaterial = root.materialBalance;
    int legal = 0, lastLegal = -1;
    for (int i = 0; i < total; ++i)
        if (!isMarkedIllegal(list[i])) {
            ++legal;
            lastLegal = i;
        }
    // A single reply is played at once; what it is worth comes from a short search of the position
    // after it: a twentieth of the budget, or six plies after the reply, whichever ends first.
    const bool singleReply = legal == 1;
    const int64_t singleReplyMs = std::max<int64_t>(0, softBudget) / SINGLE_REPLY_SHARE;
    if (singleReply) softBudget = hardBudget = std::max<int64_t>(1, softBudget / SINGLE_REPLY_SHARE);
    firstIterationPending.store(1);
    if (startTimer(softBudget, hardBudget)) {
        firstIterationPending.store(0);
        return -INFINITE_SCORE;
    }
    advanceAge();
    int score = 0, depth = 2;
    clearOrderingTables();
    rootSide = side;
    StopRecord record{0, 0, false, false};
    root.searchPly = 0;

    stopsDeferred = true;
    if (singleReply) {
        moveToFront(list, list[lastLegal]);
        maxIterations = SINGLE_REPLY_ITERATIONS;
    } else {
        if (total > 0 && isMarkedIllegal(list[0]) && lastLegal > 0) std::swap(list[0], list[lastLegal]);
        maxIterations = 60;
        record.easyMove = orderRootMoves(side, list, root);
    }
    if (!fresh && principalVariation[0] != 0) moveToFront(list, principalVariation[0]);
    if (!fresh) seedPvMoves(side, root);
    // The line the search goes on from: the table is seeded with it. It is published, and shown, only
    // once its move is the best confirmed by a search with an open window.
    static Move searchLine[PV_LENGTH];
    std::memcpy(searchLine, principalVariation, sizeof searchLine);

    int previous = previousScore;
    while (stopsDeferred || abortSearch.load() == 0) {
        if (depth >= maxIterations || isMateScore(score)) break;
        if (singleReply && depth > 2 && static_cast<int64_t>(elapsedMs()) >= singleReplyMs) break;
        record.changesThisIteration = 0;
        int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
        if (depth >= 4 && previous != -INFINITE_SCORE) {
            alpha = std::max(previous - halfWidth, -INFINITE_SCORE);
            beta = std::min(previous + halfWidth, INFINITE_SCORE);
        }
        score = alpha;
        resetScores(list);
        int firstIndex = 0;
        while (list[firstIndex] != 0 && isMarkedIllegal(list[firstIndex])) ++firstIndex;
        if (list[firstIndex] == 0) break;

        root.searchPly = 0;
        iterationDepth.exchange(depth);
        extensionPlyLimit = std::min({2 * depth, depth + 13, 60});
        currentRootMove.exchange(list[firstIndex] & 0xFFFF);
        rootMovesTotal.store(total);
        rootMovesLeft.store(total - firstIndex - 1);
        record.iterationFinished = false;

        bool hasResult = false;
        // Set while a later move's null-window bound is the last line shown under UCI.
        bool boundShown = false;
        ScoreBound bestBound = ScoreBound::EXACT, keptBound = ScoreBound::EXACT;
        // Set while a move that beat the best in an open window waits for its last search; the
        // best before it is kept to fall back on.
        bool promoted = false;
        static Move keptLine[PV_LENGTH];
        int change = 0;
        try {
            ScoredMove &firstEntry = list[firstIndex];
            const Move firstMove = firstEntry & 0xFFFF;
            int v = searchRootMove(side, firstMove, FIRST_MOVE, depth, alpha, beta, root);
            if (v <= alpha || v >= beta) seedPvMoves(side, root, searchLine);
            ScoreBound bound = ScoreBound::EXACT;
            if (v <= alpha) {
                setEntryScore(firstEntry, v);
                const int top = (alpha + beta) / 2;
                v = searchRootMove(side, firstMove, FIRST_MOVE, depth, -INFINITE_SCORE, top, root);
                if (v >= top) bound = ScoreBound::LOWER;
            } else if (v >= beta) {
                failHighPending.store(1);
                setEntryScore(firstEntry, v);
                v = searchRootMove(side, firstMove, FIRST_MOVE, depth, alpha, INFINITE_SCORE, root);
                if (v <= alpha) bound = ScoreBound::UPPER;
            }
            score = v;
            change = v - previous;
            failHighPending.store(0);
            scoreDropping.store(change <= -SCORE_DROP ? 1 : 0);
            bestScore.exchange(v);
            setEntryScore(firstEntry, v);
            copyRootLine(searchLine);
            publishLine(searchLine);
            seedPvMoves(side, root, searchLine);
            hasResult = true;
            bestBound = bound;
            printThinking(list, firstMove, bestScore.load(), elapsedMs(), depth, side, root, uci, bound);

            for (int i = firstIndex + 1;; ++i) {
                if (!stopsDeferred && shouldStop(change, depth, record)) break;
                if ((!stopsDeferred && abortSearch.load() != 0) || list[i] == 0) {
                    record.iterationFinished = true;
                    break;
                }
                if (isMarkedIllegal(list[i])) continue;
                const Move move = list[i] & 0xFFFF;
                currentRootMove.exchange(move);
                rootMovesLeft.store(total - i - 1);
                v = searchRootMove(side, move, 0, depth, score, score + 1, root);
                if (v > score) {
                    // Only a bound: the move's score, and whether it is the best, wait for the
                    // re-search with an open window.
                    failHighPending.store(1);
                    ++record.changesThisIteration;
                    ++record.changesThisSearch;
                    printRootBound(move, v, ScoreBound::LOWER, elapsedMs(), depth, uci);
                    boundShown = uci != 0;
                    const int b2 = isMateScore(score) ? INFINITE_SCORE : score + halfWidth;
                    const int keptScore = bestScore.load();
                    v = searchRootMove(side, move, FIRST_MOVE, depth, score, b2, root);
                    if (v >= b2) {
                        setEntryScore(list[i], v);
                        if (v > keptScore) {
                            // An open window beat the best: this is the move to play from here on,
                            // its score a lower bound until the last search settles it.
                            std::memcpy(keptLine, principalVariation, sizeof keptLine);
                            keptBound = bestBound;
                            bestScore.exchange(v);
                            Move line[PV_LENGTH];
                            copyRootLine(line);
                            publishLine(line);
                            bestBound = ScoreBound::LOWER;
                            promoted = true;
                        }
                        seedPvMoves(side, root, searchLine);
                        v = searchRootMove(side, move, FIRST_MOVE, depth, b2, INFINITE_SCORE, root);
                    }
                    score = v;
                    change = v - previous;
                    failHighPending.store(0);
                    scoreDropping.store(change <= -SCORE_DROP ? 1 : 0);
                    copyRootLine(searchLine);
                    seedPvMoves(side, root, searchLine);
                    setEntryScore(list[i], v);
                    // A re-search that fails low leaves the best move as it was; the list's order,
                    // sorted by these scores, keeps it first.
                    if (v > keptScore) {
                        bestScore.exchange(v);
                        publishLine(searchLine);
                        printThinking(list, move, v, elapsedMs(), depth, side, root, uci);
                        bestBound = ScoreBound::EXACT;
                        boundShown = false;
                    } else if (promoted) {
                        // The last search took back what the open window showed: the best stays.
                        bestScore.exchange(keptScore);
                        publishLine(keptLine);
                        bestBound = keptBound;
                    }
                    promoted = false;
                }
                if (boundShown) {
                    // The bound shown last belongs to a move that is not the best: show the best again.
                    printThinking(list, move, bestScore.load(), elapsedMs(), depth, side, root, uci, bestBound);
                    boundShown = false;
                }
            }
        } catch (const SearchAborted &) {
            if (promoted || boundShown)
                printThinking(list, 0, bestScore.load(), elapsedMs(), depth, side, root, uci, bestBound);
        }
        stopsDeferred = false;

        if (hasResult) {
            firstIterationPending.store(0);
            sortRootMoves(list);
            if (shouldStop(score - previous, depth, record) || depth >= depthLimit) abortSearch.exchange(1);
            scoreDropping.store(0);
            previous = score;
            ++depth;
            if (abortSearch.load() == 0) seedPvMoves(side, root, searchLine);
        }
    }

    stopsDeferred = false;
    stopTimer();
    firstIterationPending.store(0);
    depthLimit = depth - 1;
    return bestScore.load();
}
