// UCI dialogues through the real binary, and the clock fields of a go line.
#include <gtest/gtest.h>

#include "board/game.h"
#include "frontend/clock_settings.h"
#include "frontend/engine.h"
#include "frontend/engine_thread.h"
#include "frontend/time_allocation.h"
#include "frontend/uci_commands.h"
#include "notation/fen.h"
#include "search/time_control.h"
#include "support/chess_terms.h"
#include "support/dialogue.h"

namespace {

// Tests the UCI side at two levels. The dialogue tests feed command scripts to the real engine
// process and compare what it prints or logs. The clock tests skip the process: they pass go lines
// to readUciClock on a local Game and Engine, then look at the stored clock settings. Where search
// limits matter, allocateTime fills a GoLimits first and applyUciSearchLimits then lays the limits
// of the line over it.
class UciDialogue : public Dialogue {};

TEST_F(UciDialogue, HandshakeAndReadiness) {
    std::string out = talk(
        "uci\nisready\nsetoption name Hash value 64\nsetoption name Ponder value true\nucinewgame\n"
        "stop\nisready\n");
    // The option lines between them are the subject of the options' own dialogues.
    EXPECT_EQ(out.rfind("id name Torvane 2.1b\nid author Ferrant\noption name Hash type spin ", 0), 0u) << out;
    // Matching the end exactly also shows that the setoption lines, ucinewgame and a stop with no
    // search running print nothing.
    EXPECT_TRUE(out.ends_with("\nuciok\nreadyok\nreadyok\n")) << out;
}

// What follows the handshake.
std::string afterUciok(const std::string &out) {
    // Without a handshake the whole output is returned, so a failed comparison shows what the
    // engine did say. The 6 is the length of "uciok\n".
    size_t at = out.find("uciok\n");
    return at == std::string::npos ? out : out.substr(at + 6);
}

TEST_F(UciDialogue, PositionLinesSetUpTheGame) {
    // Black's pieces print in upper case, at the top. The refused line leaves the start position:
    // neither its own e2e4 nor the game set up before it survives. The castling e1c1 has to move
    // the rook as well, giving "..rt....", and a bare "position" also yields the start position.
    EXPECT_EQ(afterUciok(talk("uci\nposition startpos moves e2e4 e7e5\nprint\n"
                              "position startpos moves e2e4 xx e7e5 g1f3\nprint\n"
                              "Position fen 4k3/8/8/8/8/8/8/R3K3 w Q - 0 1\nprint\n"
                              "position fen 4k3/8/8/8/8/8/8/R3K3 w Q - 0 1 moves e1c1 e8f7\nprint\n"
                              "position\nprint\n")),
              std::string("TCFDRFCT\nPPPP.PPP\n........\n....P...\n....p...\n........\npppp.ppp\ntcfdrfct\n"
                          // a token that is not a move refuses the whole line
                          "info string position refused: move xx is not a move\n") +
                  START_DIAGRAM +
                  std::string("....R...\n........\n........\n........\n........\n........\n........\nt...r...\n"
                              "........\n.....R..\n........\n........\n........\n........\n........\n..rt....\n") +
                  START_DIAGRAM);
}

TEST_F(UciDialogue, BestmoveLeavesTheGameUnchanged) {
    EngineProcess engine(dir);
    engine.send("uci\nposition startpos\ngo depth 2\n");
    ASSERT_TRUE(engine.waitFor("bestmove "));
    engine.send("print\nquit\n");
    EXPECT_EQ(engine.finish(), 0);
    std::string out = engine.output();
    // The search for the diagram starts at the best move, so only a board printed after the reply
    // counts.
    EXPECT_NE(out.find(START_DIAGRAM, out.find("bestmove ")), std::string::npos) << out;
}

TEST_F(UciDialogue, StopEndsAnInfiniteSearchWithItsBestMove) {
    EngineProcess engine(dir);
    // Sent together, the stop may arrive before the search thread has begun: it must not be lost.
    engine.send("uci\nposition startpos moves e2e4\ngo infinite\nstop\n");
    ASSERT_TRUE(engine.waitFor("bestmove ", WAIT_MS)) << engine.output();
    engine.send("isready\n");
    ASSERT_TRUE(engine.waitFor("readyok"));
    const size_t from = engine.output().find("readyok");
    engine.send("go infinite\n");
    // A thinking line: this stop comes while the search runs.
    ASSERT_TRUE(engine.waitFor("info depth ", WAIT_MS, from)) << engine.output();
    engine.send("stop\n");
    ASSERT_TRUE(engine.waitFor("bestmove ", WAIT_MS, from)) << engine.output();
    EXPECT_EQ(engine.finish(), 0);
}

TEST_F(UciDialogue, TheLogHoldsOnlyTheEnginesMovesNumberedFromThePosition) {
    EngineProcess engine(dir);
    engine.send("uci\nucinewgame\nposition startpos moves e2e4 e7e5\ngo depth 1\n");
    ASSERT_TRUE(engine.waitFor("bestmove "));
    engine.send("position startpos moves e2e4\ngo depth 1\n");
    ASSERT_TRUE(engine.waitFor("bestmove ", WAIT_MS, engine.output().find("bestmove ") + 1));
    EXPECT_EQ(engine.finish(), 0);
    std::string log = dir.read("torvane.log");
    EXPECT_EQ(log.rfind("2.   ", 0), 0u) << log;
    EXPECT_NE(log.find("\n1... "), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

class UciClock : public ::testing::Test {
protected:
    void SetUp() override { constructGame(game); }
    void TearDown() override { destroyGame(game); }
    Game game;
    Engine engine{game};
    ClockSettings &clockSettings = engine.clock;
    ReplyRequest request;
    SearchLimits readGo(const std::string &line) { return readUciGo(engine, line, request); }
};

TEST_F(UciClock, ClocksAndIncrementsOfTheSideToMove) {
    engine.uciNewGame = true;
    readGo("GO WTIME 60000 BTIME 50000 WINC 1000 BINC 2000");
    EXPECT_EQ(clockSettings.engineClock, 60000);
    EXPECT_EQ(clockSettings.opponentClock, 50000);
    EXPECT_EQ(clockSettings.incrementMs, 1000) << "WINC is taken whichever side moves";
    EXPECT_EQ(clockSettings.baseSeconds, 60);
    EXPECT_EQ(clockSettings.movesPerControl, 0) << "no moves to go: the clock is for the whole game";
    EXPECT_FALSE(engine.uciNewGame);

    game.sideToMove = BLACK;
    readGo("GO WTIME 30000 BTIME 20050 BINC 15");
    EXPECT_EQ(clockSettings.engineClock, 20050) << "milliseconds are kept";
    EXPECT_EQ(clockSettings.opponentClock, 30000);
    EXPECT_EQ(clockSettings.incrementMs, 15);
    EXPECT_EQ(clockSettings.baseSeconds, 60) << "only the first go of a new game sets the base";
}

TEST_F(UciClock, MovesToGoCountsFromTheCurrentMove) {
    readGo("GO WTIME 60000 BTIME 60000 MOVESTOGO 20");
    EXPECT_EQ(clockSettings.movesPerControl, 20) << "read without a preceding ucinewgame too";
    game.currentPly = 9;  // ten plies played: the side to move has made five moves
    readGo("GO WTIME 60000 BTIME 60000 MOVESTOGO 15");
    EXPECT_EQ(clockSettings.movesPerControl, 20);
    readGo("GO WTIME 60000 BTIME 60000 MOVESTOGO 0");
    EXPECT_EQ(clockSettings.movesPerControl, 0);
    clockSettings.movesPerControl = 7;
    readGo("GO DEPTH 3");
    EXPECT_EQ(clockSettings.movesPerControl, 7) << "a go line without clocks leaves the control";
}

TEST_F(UciClock, FixedSearchesOverrideTheAllocation) {
    const struct {
        const char *line;
        int64_t target, limit;
        int depth;
    } cases[] = {
        {"GO INFINITE", UNLIMITED_BUDGET, UNLIMITED_BUDGET, NO_DEPTH_LIMIT},
        {"GO MOVETIME 1000", 960, 960, NO_DEPTH_LIMIT},  // less the interface's latency and a hundredth
        {"GO MOVETIME 50", 20, 20, NO_DEPTH_LIMIT},
        {"GO MOVETIME 20", 1, 1, NO_DEPTH_LIMIT},
        {"GO DEPTH 5", UNLIMITED_BUDGET, UNLIMITED_BUDGET, 5},
        {"GO DEPTH 4 MOVETIME 2500", 2445, 2445, 4},
        // Nodes and mates alone have no clock either.
        {"GO NODES 5000", UNLIMITED_BUDGET, UNLIMITED_BUDGET, NO_DEPTH_LIMIT},
        {"GO MATE 3", UNLIMITED_BUDGET, UNLIMITED_BUDGET, NO_DEPTH_LIMIT},
        {"GO NODES 5000 MOVETIME 1000", 960, 960, NO_DEPTH_LIMIT},
    };
    for (const auto &c : cases) {
        const SearchLimits limits = readGo(c.line);
        EXPECT_EQ(limits.softBudget, c.target) << c.line;
        EXPECT_EQ(limits.hardBudget, c.limit) << c.line;
        EXPECT_EQ(limits.depth, c.depth) << c.line;
    }
    const SearchLimits limits = readGo("GO WTIME 100000 BTIME 100000 DEPTH 6");
    SearchLimits allocated;
    allocateTime(clockSettings, game.currentPly, false, allocated);
    EXPECT_EQ(limits.depth, 6);
    EXPECT_EQ(limits.softBudget, allocated.softBudget) << "with a clock the depth does not lift the time limit";
}

// A ponder go searches without a clock and holds the budgets the same line without "PONDER" gives.
TEST_F(UciClock, APonderGoHoldsItsBudgetsBack) {
    const SearchLimits timed = readGo("GO WTIME 60000 BTIME 60000");
    ASSERT_FALSE(request.ponder);
    ASSERT_LT(timed.hardBudget, UNLIMITED_BUDGET);
    const SearchLimits pondering = readGo("GO PONDER WTIME 60000 BTIME 60000");
    EXPECT_TRUE(request.ponder);
    EXPECT_FALSE(request.infinite);
    EXPECT_EQ(pondering.softBudget, UNLIMITED_BUDGET);
    EXPECT_EQ(pondering.hardBudget, UNLIMITED_BUDGET);
    EXPECT_EQ(request.heldTarget, timed.softBudget);
    EXPECT_EQ(request.heldLimit, timed.hardBudget);
}

// The limits beyond time and depth reach the go limits; the root moves named are the legal ones,
// up to the next keyword, a promotion with its piece.
TEST_F(UciClock, NodesMateAndSearchMoves) {
    ASSERT_EQ(readFen(game, "4k3/P7/8/8/8/8/8/4K2R w K - 0 1"), 0);
    SearchLimits goLimits = readGo("GO NODES 123456 MATE 4 SEARCHMOVES A7A8N A7A8 E1G1 E1E3 H1H5 DEPTH 9");
    EXPECT_EQ(goLimits.nodes, 123456u);
    EXPECT_EQ(goLimits.mateMoves, 4);
    EXPECT_EQ(goLimits.depth, 9);
    ASSERT_EQ(goLimits.searchMoves.size(), 3u);
    EXPECT_EQ(goLimits.searchMoves[0], mv("a7a8n"));
    EXPECT_EQ(goLimits.searchMoves[1], WHITE_CASTLE_KINGSIDE);
    EXPECT_EQ(goLimits.searchMoves[2], mv("h1h5"));

    goLimits = readGo("GO DEPTH 3");
    EXPECT_EQ(goLimits.nodes, 0u) << "each go line sets its own";
    EXPECT_EQ(goLimits.mateMoves, 0);
    EXPECT_TRUE(goLimits.searchMoves.empty());
}

}  // namespace

namespace {

// UCI interfaces read promotion pieces in lower case, in the best move and in the variation
// (here the promotion mates at once).
TEST_F(UciDialogue, PromotionsAreWrittenInLowerCase) {
    EngineProcess engine(dir);
    engine.send("uci\nposition fen 7k/P7/6K1/8/8/8/8/8 w - - 0 1\ngo depth 3");
    // This wait matches the word alone, so the move behind it may not have been read yet; the
    // checks run only after finish.
    ASSERT_TRUE(engine.waitFor("bestmove")) << engine.output();
    EXPECT_EQ(engine.finish(), 0);  // reads the output to its end
    const std::string &out = engine.output();
    // The newline right after the move also requires that no ponder move follows it, as the
    // promotion ends the game.
    EXPECT_NE(out.find("bestmove a7a8q\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" pv a7a8q"), std::string::npos) << out;
    EXPECT_EQ(out.find("a7a8Q"), std::string::npos) << out;
}

}  // namespace
