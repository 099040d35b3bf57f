/*
 * Runs fixed sets of positions through searchBestMove and prints nodes, times and rates. Each run
 * function builds a BenchSetUp, gives up if the table could not be had, and then loops over its
 * positions: set up the game, call prepareSearch, search with a silent reporter, add to the
 * totals. The game, tables and context are shared by the whole loop, so prepareSearch must come
 * after the position is set and before the search. The runs differ in what ends a search: a depth
 * for the bench and the threads check, a time for the speed check.
 */
#include "frontend/bench.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>

#include "board/draw_rules.h"
#include "board/game.h"
#include "frontend/engine_tables.h"
#include "notation/fen.h"
#include "notation/move_text.h"
#include "search/helper_pool.h"
#include "search/search_context.h"
#include "search/search_driver.h"
#include "search/search_progress.h"
#include "search/time_control.h"

namespace {

// 64 shifted up by 20 bits, 67108864 bytes. The size is fixed because it can change which entries
// survive, and with them the node count.
constexpr int64_t TABLE_BYTES = int64_t{64} << 20;

// "fen ..." or "moves ..." from the start position.
const char *const benchPositions[] = {
    "moves ",
    "moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1",
    "moves d2d4 g8f6 c2c4 e7e6 b1c3 f8b4 d1c2 e8g8",
    "moves e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6",
    "moves d2d4 d7d5 c2c4 c7c6 g1f3 g8f6 b1c3 d5c4 a2a4",
    "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "fen rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "fen r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "fen r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
    "fen 2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "fen 5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1",
    "fen r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - 0 1",
    "fen 1r1q1rk1/1b1nbppp/pp1ppn2/8/2PNP3/1PN1BP2/P2QB1PP/1R1R2K1 w - - 0 14",
    "fen r2q1rk1/ppp2ppp/2n1bn2/2b1p3/3pP3/3P1NPP/PPP1NPB1/R1BQ1RK1 b - - 0 9",
    "fen 3r1rk1/pp3ppp/2n1b3/q1pp2B1/8/P1Q2NP1/1PP1PP1P/2KR3R w - - 0 15",
    "fen r2qk2r/pb4pp/1n2Pb2/2B2Q2/p1p5/2P5/2B2PPP/RN2R1K1 w - - 1 0",
    "fen r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 0 1",
    "fen r3k2r/ppp2Npp/1b5n/4p2b/2B1P2q/BQP2P2/P5PP/RN5K w kq - 0 1",
    "fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "fen 8/8/1p1k4/1P1p4/3P4/4K3/8/8 w - - 0 1",
    "fen 8/5pk1/6p1/7p/7P/6P1/5PK1/3R4 b - - 0 1",
    "fen 6k1/5p2/6p1/8/7p/8/6PP/6K1 b - - 0 1",
    "fen 8/8/3k4/8/8/4K3/4P3/8 w - - 0 1",
    "fen 8/P7/8/8/8/8/7k/K7 w - - 0 1",
    "fen 8/8/8/8/8/4k3/p7/4K3 b - - 0 1",
    "fen 4k3/8/8/8/8/8/8/R3K3 w - - 0 1",
    "fen 5k2/8/4K3/5P2/8/8/8/8 w - - 0 1",
    "fen 2r3k1/1q1nbppp/r3p3/3pP3/pPpP4/P1Q2N2/2RN1PPP/2R4K b - - 0 23",
};

// The speed check's positions, White to move in each.
const char *const speedPositions[] = {
    "r1bq1rk1/2pnbppp/p2p1n2/1p2p3/3PP3/1BP2N1P/PP3PP1/RNBQR1K1 w - - 1 11",
    "r1bq1rk1/pp1nbppp/2p1p3/3n2B1/2BP4/2N1PN2/PP3PPP/2RQK2R w K - 1 10",
    "r2q1rk1/1p1nbppp/p2pbn2/4p3/4P3/1NN1BP2/PPPQ2PP/2KR1B1R w - - 5 11",
    "r1bq1rk1/pppnn1bp/3p2p1/3Ppp2/2P1P3/2NN4/PP2BPPP/R1BQ1RK1 w - - 0 11",
    "r1b2rk1/pp1nqppp/2n1p3/3pP3/2pP1P2/2N2N2/PPPQ2PP/2KR1B1R w - - 0 11",
};

// Returns the exit status itself, so a caller can report and leave in one statement.
int fail(const std::string &message) {
    std::fprintf(stderr, "bench: %s\n", message.c_str());
    return 2;
}

// Sets up one bench entry and returns false if the FEN or a move is refused. The prefix picks the
// form: "fen " is 4 characters and the rest goes to readFen; anything else is taken as "moves "
// with 6. The bare "moves " leaves an empty rest, so the loop plays nothing and the start position
// stands.
bool setUpPosition(Game &g, const std::string &text) {
    if (text.rfind("fen ", 0) == 0) return readFen(g, text.c_str() + 4) == 0;
    newGame(g);
    refreshLegalMoves(g);
    std::istringstream words(text.substr(6));
    std::string word;
    while (words >> word) {
        char buffer[16];
        // parseMoveText is given a writable copy; 16 bytes hold a coordinate move such as "e7e8q"
        // with room to spare.
        std::snprintf(buffer, sizeof buffer, "%s", word.c_str());
        const MoveStatus status = playMove(g, parseMoveText(buffer, g.sideToMove));
        // A negative status or a missing promotion piece means the list is wrong. Other statuses
        // pass, so a line that reaches a draw could still be searched.
        if (status < 0 || status == MOVE_NEEDS_PROMOTION) return false;
    }
    return true;
}

// Fresh tables and the game's repetitions, as before every bench search.
void prepareSearch(Game &game, SearchContext &context) {
    // Entries left by the previous position would change the node count and tie each result to the
    // order of the list.
    context.table->clear();
    context.eval.pawnTable->clear();
    // The search looks up repetitions in its own table, so it needs the history of the game just
    // set up.
    copyRepetitionTable(context.repetitions.table(), game.repetitions->table());
    context.stops.abort.store(0);
}

// Processor time of the whole process (the search thread, and the timer's thread that barely runs).
double processorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Each speed position searched until the hard budget stops it; nodes per second of the search time,
// and per second of processor time (the figure that other load on the machine does not lower).
int speedCheck(Game &game, SearchContext &context, int seconds) {
    uint64_t totalNodes = 0;
    double totalSeconds = 0, totalProcessor = 0;
    int index = 0;
    for (const char *fen : speedPositions) {
        ++index;
        // One refused position ends the run: totals over fewer positions could not be compared
        // with other runs.
        if (readFen(game, fen) != 0) return fail(std::string("refused position: ") + fen);
        prepareSearch(game, context);
        SearchLimits limits;
        SearchReporter silent;
        // The budget is in milliseconds: 5 seconds become 5000. The depth below is the highest the
        // bench allows, so that the time ends the search and not the depth.
        limits.hardBudget = int64_t{1000} * seconds;
        limits.depth = 59;
        // Started after prepareSearch, so clearing the table is not charged to the search.
        const auto start = std::chrono::steady_clock::now();
        const double processorStart = processorSeconds();
        const int depthWord =
            searchBestMove(context, limits, game.sideToMove, game.workPosition, game.legalMoves, silent).depth;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double processor = processorSeconds() - processorStart;
        totalProcessor += processor;
        // The search may have been stopped through this flag by its budget; it is lowered again
        // before the context is used further.
        context.stops.abort.store(0);
        const uint32_t nodes = context.nodeCount.load();
        totalNodes += nodes;
        totalSeconds += elapsed;
        std::printf("%d depth %2d nodes %10u time %6.3f s (processor %6.3f s) nodes/second %8.0f\n", index, depthWord,
                    nodes, elapsed, processor, elapsed > 0 ? nodes / elapsed : 0.0);
    }
    // The rates below divide total nodes by total time, which weights each position by its time:
    // 4000000 nodes in 2 s and 1000000 in 1 s give 1666667, not the 1500000 that averaging the two
    // rates would.
    std::printf("\nNodes searched: %" PRIu64 "\n", totalNodes);
    std::printf("Nodes/second: %.0f\n", totalSeconds > 0 ? static_cast<double>(totalNodes) / totalSeconds : 0.0);
    std::printf("Nodes/processor second: %.0f\n",
                totalProcessor > 0 ? static_cast<double>(totalNodes) / totalProcessor : 0.0);
    return 0;
}

// Each speed position searched to the depth on the threads; the time to reach it, and the nodes of
// all threads.
int threadsCheck(Game &game, SearchContext &context, int threads, int depth) {
    // One pool serves all the positions; the context only points to it.
    HelperPool helpers;
    context.helpers = &helpers;
    uint64_t totalNodes = 0;
    double totalSeconds = 0;
    int index = 0;
    for (const char *fen : speedPositions) {
        ++index;
        if (readFen(game, fen) != 0) return fail(std::string("refused position: ") + fen);
        prepareSearch(game, context);
        SearchLimits limits;
        SearchReporter silent;
        limits.depth = depth;
        limits.threads = threads;
        const auto start = std::chrono::steady_clock::now();
        const SearchResult result =
            searchBestMove(context, limits, game.sideToMove, game.workPosition, game.legalMoves, silent);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        context.stops.abort.store(0);
        // Counts the helpers' nodes too, where the single-threaded runs read the context's own
        // counter.
        const uint64_t nodes = searchNodes(context);
        totalNodes += nodes;
        totalSeconds += elapsed;
        char move[16];
        formatMoveCoord(unmarkedMove(result.best), move);
        std::printf("%d %-6s depth %2d nodes %10" PRIu64 " time %7.3f s\n", index, move, result.depth, nodes, elapsed);
    }
    context.helpers = nullptr;
    std::printf("\nThreads: %d\nDepth: %d\nNodes searched: %" PRIu64 "\nTime (s): %.3f\n", threads, depth, totalNodes,
                totalSeconds);
    std::printf("Nodes/second: %.0f\n", totalSeconds > 0 ? static_cast<double>(totalNodes) / totalSeconds : 0.0);
    return 0;
}

// The game and the tables every measurement starts from; false when the table cannot be had.
struct BenchSetUp {
    // The body runs once all members are built, so the tables have their size and the context
    // exists when the two are joined.
    BenchSetUp() { attachTables(tables, *context); }
    ScopedGame scoped;
    EngineTables tables;
    // Members are initialised in the order they are declared, so this must stay below the tables
    // it sizes. A negative result leaves it false, and each run function tests it before
    // searching.
    bool ready = resizeTables(tables, TABLE_BYTES) >= 0;
    std::unique_ptr<SearchContext> context = std::make_unique<SearchContext>();
};

}  // namespace

int runSpeedCheck(int seconds) {
    BenchSetUp setUp;
    if (!setUp.ready) return fail("no memory for the table");
    return speedCheck(setUp.scoped.game, *setUp.context, seconds);
}

int runThreadsCheck(int threads, int depth) {
    BenchSetUp setUp;
    if (!setUp.ready) return fail("no memory for the table");
    return threadsCheck(setUp.scoped.game, *setUp.context, threads, depth);
}

int runBench(int depth) {
    BenchSetUp setUp;
    if (!setUp.ready) return fail("no memory for the table");
    Game &game = setUp.scoped.game;
    SearchContext &context = *setUp.context;
    uint64_t totalNodes = 0;
    // One clock for the whole run: setting up positions, clearing tables and printing count here,
    // unlike in the speed check, which times the searches alone.
    const auto start = std::chrono::steady_clock::now();
    int index = 0;
    for (const char *text : benchPositions) {
        ++index;
        // setUpPosition starts from a new game or a FEN each time, so nothing of the previous
        // entry's game carries over.
        if (!setUpPosition(game, text)) return fail(std::string("refused position: ") + text);
        prepareSearch(game, context);
        SearchLimits limits;
        SearchReporter silent;
        limits.depth = depth;
        const SearchResult result =
            searchBestMove(context, limits, game.sideToMove, game.workPosition, game.legalMoves, silent);
        const int score = result.score, depthWord = result.depth;
        context.stops.abort.store(0);
        char move[16];
        formatMoveCoord(unmarkedMove(result.best), move);
        const uint64_t nodes = context.nodeCount.load();
        totalNodes += nodes;
        std::printf("%2d %-6s score %6d depth %2d nodes %10" PRIu64 "\n", index, move, score, depthWord, nodes);
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("\nNodes searched: %" PRIu64 "\n", totalNodes);
    std::printf("Time (ms): %lld\n", static_cast<long long>(ms));
    // 3000000 nodes in 1500 ms give 2000000 a second. A run too short to measure prints its node
    // count instead of dividing by zero.
    const uint64_t perSecond = ms > 0 ? totalNodes * 1000 / static_cast<uint64_t>(ms) : totalNodes;
    std::printf("Nodes/second: %" PRIu64 "\n", perSecond);
    std::printf("%" PRIu64 " nodes %" PRIu64 " nps\n", totalNodes, perSecond);
    // Standard output may be a pipe, which is buffered in blocks; the flush sends the result lines
    // out at once.
    std::fflush(stdout);
    return 0;
}
