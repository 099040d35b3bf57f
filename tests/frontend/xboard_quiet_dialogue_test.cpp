// xboard through the real binary: the commands interfaces send that need no action, the user's
// questions (hint, bk), and the options Resign Threshold and Draw Value.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "book/book_record.h"
#include "support/dialogue.h"

namespace {

const char *START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq -";
const char *AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b KQkq -";
constexpr uint16_t G8H6 = 62 | (47 << 6);
constexpr uint16_t E7E5 = 52 | (36 << 6);
constexpr uint16_t A2A3 = 8 | (16 << 6);

std::string record(const std::string &key, const BookEntry (&entries)[2]) {
    BookRecord r{};
    key.copy(r.key, key.size());
    r.entries[0] = entries[0];
    r.entries[1] = entries[1];
    unsigned char bytes[BOOK_RECORD_SIZE];
    encodeBookRecord(r, bytes);
    return std::string(reinterpret_cast<char *>(bytes), sizeof bytes);
}

// The start position's record says a2-a3, which the engine never plays from it; after 1.e4 g8-h6
// scores 50% (6 draw slots) and e7-e5 100% (11 slots).
std::string twoRecordBook() {
    return record(START, {{10, 10, A2A3}, {0, 0, 0}}) + record(AFTER_E4, {{1, 1, G8H6}, {3, 6, E7E5}});
}

class XboardQuietDialogue : public ::testing::Test {
protected:
    std::string talk(const std::string &script) {
        EngineRun run = runEngine(script, dir);
        EXPECT_EQ(run.status, 0) << run.out;
        return withoutStartLines(run.out);
    }
    // Starts the engine in xboard mode with thinking output and waits until it has read the script.
    void start(EngineProcess &engine, const std::string &script) {
        engine.send("xboard\nprotover 2\n" + script + "ping 100\n");
        ASSERT_TRUE(engine.waitFor("pong 100")) << engine.output();
    }
    // Sends the line and waits for the engine's next move; the move, or empty.
    std::string moveAfter(EngineProcess &engine, const std::string &line) {
        size_t from = engine.output().size();
        engine.send(line);
        if (!engine.waitFor("move ", WAIT_MS, from)) return "";
        size_t at = engine.output().find("move ", from);
        return engine.output().substr(at + 5, engine.output().find('\n', at) - at - 5);
    }
    ScratchDir dir;
};

TEST_F(XboardQuietDialogue, CommandsThatNeedNoActionPrintNothing) {
    EXPECT_EQ(talk("xboard\nrandom\ncomputer\nname Some Body\nrating 2100 1950\nics -\nics freechess.org\n"
                   "accepted done\nrejected RESIGN\notim 6000\ndraw\nnopost\nexit\nhint\nnew\nhint\nquit\n"),
              "");
}

// A command word is a whole word: what only begins with one is no command.
TEST_F(XboardQuietDialogue, CommandWordsMatchAsWords) {
    const struct {
        const char *line;
        const char *reply;
    } cases[] = {
        {"timex 100", "Error (unknown command): timex 100\n"},
        {"otimer", "Error (unknown command): otimer\n"},
        {"pingpong", "Error (unknown command): pingpong\n"},
        {"names", "Error (unknown command): names\n"},
        {"randomly", "Error (unknown command): randomly\n"},
        {"leveled 40 5 0", "Error (unknown command): leveled 40 5 0\n"},
        {"protovers 2", "Error (unknown command): protovers 2\n"},
        {"time 100", ""},
        {"ping", "pong\n"},
        {"level 40 5 0", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(talk(std::string(c.line) + "\n"), c.reply) << c.line;
}

// "exit" outside analysis and a draw offer leave the engine's search running: it moves when it
// is told to, not at once. A thinking line after them shows the search going on.
TEST_F(XboardQuietDialogue, ExitAndDrawLeaveTheSearchRunning) {
    EngineProcess engine(dir);
    start(engine, "new\npost\nst 30\n");
    const size_t from = engine.output().size();
    engine.send("go\n");
    ASSERT_NE(engine.waitForLine(isXboardThinkingLine, WAIT_MS, from), std::string::npos) << engine.output();
    // "." is answered at once while the engine thinks (a ping waits for its move).
    engine.send("exit\ndraw\n.\n");
    ASSERT_TRUE(engine.waitFor("stat01: ")) << engine.output();
    const size_t afterStat = engine.output().find("stat01: ");
    ASSERT_NE(engine.waitForLine(isXboardThinkingLine, WAIT_MS, afterStat), std::string::npos) << engine.output();
    ASSERT_TRUE(engine.roundTrip(".\n", "stat01: ")) << engine.output();
    EXPECT_EQ(engine.output().find("move "), std::string::npos) << engine.output();
    engine.send("?\n");
    EXPECT_TRUE(engine.waitFor("move ")) << engine.output();
    engine.send("quit\n");
    EXPECT_EQ(engine.finish(), 0);
    EXPECT_EQ(engine.output().find("Error"), std::string::npos) << engine.output();
}

// The hint is the reply the engine expects, a legal move for the user; with pondering on it is
// the move the engine ponders on.
TEST_F(XboardQuietDialogue, HintNamesTheExpectedReply) {
    for (const char *pondering : {"easy\n", "hard\n"}) {
        EngineProcess engine(dir);
        start(engine, std::string("new\nsd 4\n") + pondering);
        ASSERT_FALSE(moveAfter(engine, "e2e4\n").empty()) << engine.output();
        size_t from = engine.output().size();
        engine.send("hint\n");
        ASSERT_TRUE(engine.waitFor("Hint: ", WAIT_MS, from)) << engine.output();
        size_t at = engine.output().find("Hint: ", from);
        std::string hint = engine.output().substr(at + 6, engine.output().find('\n', at) - at - 6);
        // Played, the hint is a legal move.
        engine.send("force\n" + hint + "\nping 2\nquit\n");
        EXPECT_EQ(engine.finish(), 0);
        const std::string &out = engine.output();
        EXPECT_NE(out.find("pong 2", at), std::string::npos) << out;
        EXPECT_EQ(out.find("Illegal move", at), std::string::npos) << pondering << out;
        EXPECT_EQ(out.find("Error", at), std::string::npos) << pondering << out;
    }
}

TEST_F(XboardQuietDialogue, BkListsTheBookMovesWithTheEnginesShares) {
    EXPECT_EQ(talk("bk\n"), " no book file\n\n");
    dir.write("Torvane.bo2", twoRecordBook());
    // The start position plays e2-e4 or d2-d4 whatever its record says; after 1.e4 the shares
    // follow the draw slots, 11 and 6 of 17; a position the book lacks has no moves.
    EXPECT_EQ(talk("new\nbk\nforce\ne2e4\nbk\ne7e5\nbk\n"),
              " e2e4 60%\n d2d4 40%\n\n"
              " e7e5 65%\n g8h6 35%\n\n"
              " no book move\n\n");
}

TEST_F(XboardQuietDialogue, ResignThresholdAndDrawValueAreOfferedWithTheValuesInUse) {
    dir.write("torvane.cfg", "NULLEVAL=0.25\n");
    const struct {
        const char *options;
        const char *resign, *draw;
    } cases[] = {
        {"", "Resign Threshold -spin 12 1 80", "Draw Value -spin 25 -8000 8000"},
        {"option Resign Threshold=5\noption Draw Value=-30\n", "Resign Threshold -spin 5 1 80",
         "Draw Value -spin -30 -8000 8000"},
        {"option Resign Threshold=1000\noption Draw Value=99999\n", "Resign Threshold -spin 80 1 80",
         "Draw Value -spin 8000 -8000 8000"},
        {"option Resign Threshold=0\noption Draw Value=-99999\n", "Resign Threshold -spin 1 1 80",
         "Draw Value -spin -8000 -8000 8000"},
    };
    for (const auto &c : cases) {
        std::string out = talk(std::string(c.options) + "protover 2\n");
        // Inside the negotiation: after done=0, before done=1.
        size_t open = out.find("feature done=0\n"), close = out.find("feature done=1\n");
        size_t resign = out.find(std::string("feature option=\"") + c.resign + "\"\n");
        size_t draw = out.find(std::string("feature option=\"") + c.draw + "\"\n");
        EXPECT_LT(open, resign) << out;
        EXPECT_LT(resign, draw) << out;
        EXPECT_LT(draw, close) << out;
        EXPECT_NE(close, std::string::npos) << out;
    }
}

// A queen down (some 11 pawns) the engine plays on under the usual threshold of 12 pawns and
// resigns at its third such reply under a threshold of 5.
TEST_F(XboardQuietDialogue, ResignThresholdDecidesWhenTheEngineResigns) {
    for (const char *threshold : {"", "option Resign Threshold=5\n"}) {
        EngineProcess engine(dir);
        start(engine, std::string(threshold) + "new\nforce\nsetboard 7k/6pp/8/8/8/8/6PP/3QK3 b - - 0 1\nsd 4\n");
        for (const char *line : {"go\n", "d1d2\n", "d2d3\n"}) ASSERT_FALSE(moveAfter(engine, line).empty()) << line;
        engine.send("ping 1\nquit\n");
        EXPECT_EQ(engine.finish(), 0);
        bool resigned = engine.output().find("\nresign\n") != std::string::npos;
        EXPECT_EQ(resigned, *threshold != '\0') << engine.output();
    }
}

// Two knights cannot force mate: the engine scores the ending as the draw value it was given.
// Without a clock a reply gets 100 ms, too little for five plies on a loaded machine: "st" gives
// the search time enough for the depth limit to end it.
TEST_F(XboardQuietDialogue, DrawValueIsTheScoreOfADraw) {
    for (const char *value : {"50", "-30"}) {
        EngineProcess engine(dir);
        start(engine, std::string("option Draw Value=") + value +
                          "\npost\nst 60\nsd 5\nsetboard 8/8/8/4k3/8/8/2NNK3/8 w - - 0 1\n");
        ASSERT_FALSE(moveAfter(engine, "go\n").empty()) << engine.output();
        engine.send("quit\n");
        EXPECT_EQ(engine.finish(), 0);
        const std::string &out = engine.output();
        size_t line = out.rfind("\n5 ");
        ASSERT_NE(line, std::string::npos) << out;
        int depth = 0, score = 0;
        ASSERT_EQ(std::sscanf(out.c_str() + line + 1, "%d %d", &depth, &score), 2) << out;
        EXPECT_EQ(score, std::atoi(value)) << out.substr(line);
    }
}

}  // namespace
