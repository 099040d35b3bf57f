// The tables through the real engine binary: set-up by command line and by "EGTPATH".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/game.h"
#include "notation/fen.h"
#include "notation/move_text.h"
#include "support/data_files.h"
#include "support/engine_process.h"
#include "tablebase/probing_kit.h"
#include "tablebase/tablebase_glue.h"

namespace {

const std::string TABLES = gaviotaThreeManTables();

// Needs both the probing library in the build and an existing directory. TABLES can be empty, and
// the tests that ask here skip themselves instead of failing.
bool haveTables() { return kitHasLibrary() && !TABLES.empty() && std::filesystem::is_directory(TABLES); }

TEST(TablebaseEngine, EgtpathReinitialisesWithTheNewPath) {
    if (!haveTables()) GTEST_SKIP() << "the Gaviota library or its 3-man tables are not installed";
    ScratchDir dir;
    // Each ping marks a point in the output. A report matched directly before its pong shows that
    // the egtpath command was finished before the next one was read. The type word is given in
    // both cases on purpose.
    EngineRun run =
        runEngine("xboard\negtpath nalimov " + TABLES + "\nping 1\negtpath NALIMOV " + dir.path() + "\nping 2\n", dir);
    EXPECT_EQ(run.status, 0);
    // The run has no -d option, so a report with an empty path and no men must appear as well.
    EXPECT_NE(run.out.find("TbPath=<>\nInitTb=0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("TbPath=<" + TABLES + ">\nInitTb=3\npong 1\n"), std::string::npos) << run.out;
    // The scratch directory exists but holds no tables, so the count falls from 3 to 0. The
    // earlier tables do not stay in use.
    EXPECT_NE(run.out.find("TbPath=<" + dir.path() + ">\nInitTb=0\npong 2\n"), std::string::npos) << run.out;
}

TEST(TablebaseEngine, EgtpathTakesTheGaviotaTypeWordToo) {
    if (!haveTables()) GTEST_SKIP() << "the Gaviota library or its 3-man tables are not installed";
    ScratchDir dir;
    EngineRun run = runEngine("xboard\negtpath gaviota " + TABLES + "\nping 1\negtpath syzygy /x\nping 2\n", dir);
    EXPECT_EQ(run.status, 0);
    // The two pongs must be adjacent: the syzygy line prints no report, so it starts no new
    // initialisation.
    EXPECT_NE(run.out.find("TbPath=<" + TABLES + ">\nInitTb=3\npong 1\npong 2\n"), std::string::npos) << run.out;
}

TEST(TablebaseEngine, StartUpPathFromTheCommandLine) {
    if (!haveTables()) GTEST_SKIP() << "the Gaviota library or its 3-man tables are not installed";
    ScratchDir dir;
    // The path is joined to -d as one argument, and no egtpath command is sent.
    EngineRun run = runEngine("ping 1\n", dir, {"-d" + TABLES});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("TbPath=<" + TABLES + ">\nInitTb=3\npong 1\n"), std::string::npos) << run.out;
}

// The xboard score number of the last thinking line before the engine's move, from the text at from.
bool lastThinkingScore(const std::string &out, size_t from, size_t moveAt, int &score) {
    // Walks whole lines and overwrites score at each match, so the last one wins. If none matches,
    // score keeps the caller's value and the result is false.
    bool found = false;
    for (size_t at = from; at < moveAt;) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos || end > moveAt) break;
        int depth = 0, value = 0;
        // A thinking line starts with two integers, depth and then score. Other lines fail the
        // scan and are passed over.
        if (out.compare(at, 5, "move ") != 0 && std::sscanf(out.c_str() + at, "%d %d", &depth, &value) == 2)
            score = value, found = true;
        at = end + 1;
    }
    return found;
}

// The lone king's reply that puts mate off longest, by the tables.
Move longestDefence(Game &g) {
    Move best = NO_MOVE;
    int bestResult = 0;
    for (const ScoredMove *entry = g.legalMoves; !isListEnd(*entry); ++entry) {
        if (isMarkedIllegal(*entry)) continue;
        Move move = unmarkedMove(*entry);
        playMove(g, move);
        // Probed after the reply, so the result is from the winning side's view, where a quicker
        // mate scores higher: mate in 1 gives 32766, mate in 6 gives 32761. The lowest result is
        // therefore the longest defence, and a draw at 0 is below both.
        int result = tbProbePosition(g.workPosition.pieceSquare, g.workPosition.pieceKind, g.sideToMove, -1);
        if (result == TB_KINGS_ONLY) result = 0;  // a capture of the last man: drawn, the best there is
        // The probe reads the position after the reply, so the move is taken back only now, before
        // the next entry is tried.
        takeBack(g);
        // The first legal move is taken whatever its result, since bestResult starts at 0. On
        // equal results the earlier move stays.
        if (best == NO_MOVE || result < bestResult) best = move, bestResult = result;
    }
    return best;
}

class TablebaseMatch : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveTables()) GTEST_SKIP() << "the Gaviota library or its 3-man tables are not installed";
        ::testing::internal::CaptureStdout();
        // These tables serve longestDefence in the test process. The engine is a separate process
        // and loads its own through -d.
        tbRelease();
        FreeText notices;
        tbInit(TABLES, TB_CACHE_DEFAULT, notices);
        ::testing::internal::GetCapturedStdout();
        constructGame(g);
    }
    void TearDown() override {
        tbRelease();
        destroyGame(g);
    }

    // The engine plays White from the position against the longest defence; returns the mate in
    // moves it announced before its first move, and counts its moves until the game ends.
    int play(const char *fen, int &engineMoves, int &status) {
        // The test's game and the engine start from the same FEN and must then receive the same
        // moves to stay in step.
        EXPECT_EQ(readFen(g, fen), 0) << fen;
        EngineProcess engine(dir, {"-d" + TABLES});
        // force keeps the engine from moving until go, and post turns on the thinking lines that
        // the score is read from. The clocks are in centiseconds, so 6000 is one minute.
        engine.send(std::string("xboard\nprotover 2\nnew\nforce\npost\nlevel 0 1 0\nsetboard ") + fen +
                    "\ntime 6000\notim 6000\ngo");
        int announced = 0;
        engineMoves = 0;
        status = MOVE_OK;
        size_t from = 0;
        // The limit of 40 moves ends a game in which the engine never mates.
        while (status == MOVE_OK && engineMoves < 40) {
            if (!engine.waitFor("move ", WAIT_MS, from)) {
                ADD_FAILURE() << "no move from the engine:\n" << engine.output();
                break;
            }
            const std::string &out = engine.output();
            size_t moveAt = out.find("move ", from);
            // The output can arrive in pieces, so the rest of the line is awaited before the move
            // is cut out.
            if (!engine.waitFor("\n", WAIT_MS, moveAt)) break;
            size_t lineEnd = out.find('\n', moveAt);
            std::string text = out.substr(moveAt + 5, lineEnd - moveAt - 5);
            if (engineMoves == 0) {
                int score = 0;
                EXPECT_TRUE(lastThinkingScore(out, from, moveAt, score)) << out;
                // A mate is announced as 100000 plus the number of moves: 100006 means mate in 6.
                announced = score - 100000;
            }
            // Moves past this line, so the next search cannot find the same move again.
            from = lineEnd + 1;
            ++engineMoves;
            std::vector<char> buffer(text.begin(), text.end());
            buffer.push_back('\0');
            status = playMove(g, parseMoveText(buffer.data(), g.sideToMove));
            EXPECT_GE(status, MOVE_OK) << "engine move " << text;
            // Mate leaves the loop here, so longestDefence is asked only while the game goes on.
            if (status != MOVE_OK) break;
            Move reply = longestDefence(g);
            char replyText[8];
            formatMoveCoord(reply, replyText);
            status = playMove(g, reply);
            // Resetting both clocks before each reply keeps the engine's time from running down
            // over the game.
            engine.send(std::string("time 6000\notim 6000\n") + replyText);
        }
        engine.send("quit");
        engine.finish();
        return announced;
    }

    ScratchDir dir;
    Game g;
};

TEST_F(TablebaseMatch, QueenAndRookEndingsAreMatedInTheAnnouncedNumberOfMoves) {
    struct Case {
        const char *fen;
        int mateIn;  // the tables' distance
    };
    const Case cases[] = {{"8/8/8/8/8/2k5/8/KQ6 w - - 0 1", 6}, {"4k3/8/8/8/2K5/8/8/7R w - - 0 1", 8}};
    for (const Case &c : cases) {
        int engineMoves = 0, status = 0;
        int announced = play(c.fen, engineMoves, status);
        EXPECT_EQ(announced, c.mateIn) << c.fen;
        EXPECT_EQ(status, MOVE_CHECKMATE) << c.fen;
        // Only the engine's moves are counted: mate in 6 is six White moves with five replies
        // between them.
        EXPECT_EQ(engineMoves, c.mateIn) << c.fen;
    }
}

TEST_F(TablebaseMatch, DrawnPawnEndingIsScoredAsADraw) {
    // A rook's pawn with the defending king in the corner.
    EngineProcess engine(dir, {"-d" + TABLES});
    engine.send(
        "xboard\nprotover 2\nnew\nforce\npost\nlevel 0 1 0\nsetboard k7/8/8/8/8/8/P7/1K6 w - - 0 1\n"
        "time 6000\notim 6000\ngo");
    ASSERT_TRUE(engine.waitFor("move ")) << engine.output();
    // Starts at 1 so that a 0 can only come from a thinking line.
    int score = 1;
    EXPECT_TRUE(lastThinkingScore(engine.output(), 0, engine.output().find("move "), score)) << engine.output();
    EXPECT_EQ(score, 0) << engine.output();
    engine.send("quit");
    EXPECT_EQ(engine.finish(), 0);
}

}  // namespace
