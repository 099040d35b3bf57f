// The UCI options through the real binary: what "uci" advertises (the values in use), and what
// each "setoption" changes; and the free text that UCI mode turns into "info string" lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "board/game.h"
#include "book/book_record.h"
#include "notation/fen.h"
#include "notation/move_text.h"
#include "support/book_files.h"
#include "support/data_files.h"
#include "support/engine_process.h"
#include "tablebase/probing_kit.h"

namespace {

const std::string TABLES = gaviotaThreeManTables();

const char *AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b KQkq -";
constexpr uint16_t G8H6 = 62 | (47 << 6);
constexpr uint16_t H7H5 = 55 | (39 << 6);

// A one-record book: after 1.e4 play the move.
std::string bookAfterE4(uint16_t move) {
    BookRecord record{};
    std::string key = AFTER_E4;
    key.copy(record.key, key.size());
    record.entries[0] = {1, 1, move};
    unsigned char bytes[BOOK_RECORD_SIZE];
    encodeBookRecord(record, bytes);
    return std::string(reinterpret_cast<char *>(bytes), sizeof bytes);
}

// The option lines of every "uci" answer, in order.
std::vector<std::string> optionLines(const std::string &out) {
    std::vector<std::string> lines;
    for (size_t at = out.find("option name "); at != std::string::npos; at = out.find("option name ", at + 1))
        lines.push_back(out.substr(at, out.find('\n', at) - at));
    return lines;
}

// The text between the handshake's "uciok" and the end.
std::string afterHandshake(const std::string &out) {
    size_t at = out.find("uciok\n");
    return at == std::string::npos ? out : out.substr(at + 6);
}

// The node count of the last "info depth D" line in the text.
long nodesAtDepth(const std::string &out, int depth) {
    const std::string head = "info depth " + std::to_string(depth) + " ";
    long nodes = -1;
    for (size_t at = out.find(head); at != std::string::npos; at = out.find(head, at + 1)) {
        size_t field = out.find(" nodes ", at);
        if (field != std::string::npos && field < out.find('\n', at)) nodes = std::atol(out.c_str() + field + 7);
    }
    return nodes;
}

class UciOptionsDialogue : public ::testing::Test {
protected:
    // Half of 1 GiB for the table: 2^25 entries, 384 MiB, is the most the engine offers.
    void SetUp() override { setenv("TORVANE_PHYSICAL_MEMORY_MB", "1024", 1); }
    void TearDown() override { unsetenv("TORVANE_PHYSICAL_MEMORY_MB"); }
    std::string talk(const std::string &script) {
        EngineRun run = runEngine(script, dir);
        EXPECT_EQ(run.status, 0) << run.out;
        return run.out;
    }
    // The output of a dialogue that ends with a search: the input stays open until its best move,
    // since the end of input would stop the search at once.
    std::string search(const std::string &script) {
        EngineProcess engine(dir);
        engine.send(script);
        EXPECT_TRUE(engine.waitFor("bestmove ", WAIT_MS)) << engine.output();
        EXPECT_EQ(engine.finish(), 0);
        return engine.output();
    }
    // The move the engine answers 1.e4 with after the given setoption lines, and all it printed.
    std::string replyToE4(const std::string &options, std::string &out) {
        out = search("uci\n" + options + "position startpos moves e2e4\ngo depth 3 wtime 60000 btime 60000\n");
        size_t at = out.rfind("bestmove ");
        return at == std::string::npos ? "" : out.substr(at + 9, 4);
    }
    ScratchDir dir;
};

TEST_F(UciOptionsDialogue, UciAdvertisesTheValuesInUse) {
    const std::string LIMIT_STRENGTH = "option name UCI_LimitStrength type check default false";
    const std::string ELO = "option name UCI_Elo type spin default 1500 min 1000 max 2000";
    const std::string SKILL_LEVEL = "option name Skill Level type spin default 20 min 0 max 20";
    const std::string SKILL_SEED = "option name Skill Seed type spin default 0 min 0 max 2147483647";
    const std::string book = "option name BookFile type string default " + dir.file("Torvane.bo2");
    const struct {
        const char *config;
        const char *script;
        std::vector<std::string> options;
    } cases[] = {
        // Without a configuration the table has 8 entries: less than the smallest size offered.
        {nullptr,
         "uci\n",
         {"option name Hash type spin default 1 min 1 max 384", "option name Clear Hash type button",
          "option name Ponder type check default false", "option name OwnBook type check default true", book,
          "option name GaviotaTbPath type string default <empty>",
          "option name GaviotaTbCache type spin default 4 min 1 max 64",
          "option name Move Overhead type spin default 30 min 0 max 5000",
          "option name MultiPV type spin default 1 min 1 max 64",
          "option name Threads type spin default 1 min 1 max 64",
          "option name UCI_AnalyseMode type check default false", "option name UCI_Chess960 type check default false",
          "option name WeightsFile type string default <empty>", LIMIT_STRENGTH, ELO, SKILL_LEVEL, SKILL_SEED}},
        {"HASHTABLE=23\nUSE_BOOK=0\nTABLEBASE=/Some Tables\nTB_CACHE_SIZE=100\n",
         "uci\n",
         {"option name Hash type spin default 96 min 1 max 384", "option name Clear Hash type button",
          "option name Ponder type check default false", "option name OwnBook type check default false", book,
          "option name GaviotaTbPath type string default /Some Tables",
          "option name GaviotaTbCache type spin default 64 min 1 max 64",
          "option name Move Overhead type spin default 30 min 0 max 5000",
          "option name MultiPV type spin default 1 min 1 max 64",
          "option name Threads type spin default 1 min 1 max 64",
          "option name UCI_AnalyseMode type check default false", "option name UCI_Chess960 type check default false",
          "option name WeightsFile type string default <empty>", LIMIT_STRENGTH, ELO, SKILL_LEVEL, SKILL_SEED}},
        // A second "uci" shows what the setoption lines left: the table a request really got.
        {"HASHTABLE=23\nTHREADS=3\n",
         "uci\nsetoption name Hash value 200\nsetoption name ownbook value FALSE\n"
         "setoption name BookFile value /Books/Mine.bo2\nsetoption name GaviotaTbPath value /No/Tables\n"
         "setoption name GaviotaTbCache value 9\nsetoption name Move Overhead value 100\nsetoption name MultiPV value "
         "3\nsetoption name Threads value 4\n"
         "uci\nsetoption name Hash value 100000\n"
         "setoption name GaviotaTbCache value 0\nsetoption name GaviotaTbPath value <empty>\n"
         "setoption name BookFile value <empty>\nsetoption name OwnBook value true\n"
         "setoption name Move Overhead value 99999\nsetoption name multipv value 99\nsetoption name Threads value "
         "100\nuci\n",
         {}},
    };
    for (const auto &c : cases) {
        if (c.config != nullptr) dir.write("torvane.cfg", c.config);
        std::vector<std::string> seen = optionLines(talk(c.script));
        std::filesystem::remove(dir.file("torvane.cfg"));
        if (!c.options.empty()) {
            EXPECT_EQ(seen, c.options) << (c.config ? c.config : "no configuration");
            continue;
        }
        ASSERT_EQ(seen.size(), 51u);
        EXPECT_EQ(seen[0], "option name Hash type spin default 96 min 1 max 384");
        EXPECT_EQ(seen[9], "option name Threads type spin default 3 min 1 max 64") << "the configuration's count";
        EXPECT_EQ(seen[17], "option name Hash type spin default 192 min 1 max 384");
        EXPECT_EQ(seen[20], "option name OwnBook type check default false");
        EXPECT_EQ(seen[21], "option name BookFile type string default /Books/Mine.bo2");
        EXPECT_EQ(seen[22], "option name GaviotaTbPath type string default /No/Tables");
        EXPECT_EQ(seen[23], "option name GaviotaTbCache type spin default 9 min 1 max 64");
        EXPECT_EQ(seen[24], "option name Move Overhead type spin default 100 min 0 max 5000");
        EXPECT_EQ(seen[25], "option name MultiPV type spin default 3 min 1 max 64");
        EXPECT_EQ(seen[26], "option name Threads type spin default 4 min 1 max 64");
        EXPECT_EQ(seen[34], "option name Hash type spin default 384 min 1 max 384") << "more than the machine serves";
        EXPECT_EQ(seen[37], "option name OwnBook type check default true");
        EXPECT_EQ(seen[38], book);
        EXPECT_EQ(seen[39], "option name GaviotaTbPath type string default <empty>");
        EXPECT_EQ(seen[40], "option name GaviotaTbCache type spin default 1 min 1 max 64");
        EXPECT_EQ(seen[41], "option name Move Overhead type spin default 5000 min 0 max 5000");
        EXPECT_EQ(seen[42], "option name MultiPV type spin default 64 min 1 max 64") << "kept within its range";
        EXPECT_EQ(seen[43], "option name Threads type spin default 64 min 1 max 64") << "at most 64";
    }
}

// After "Clear Hash" a search counts the nodes of a first search, not those of a repeated one.
TEST_F(UciOptionsDialogue, ClearHashForgetsWhatEarlierSearchesLearnt) {
    EngineProcess engine(dir);
    engine.send("uci\nsetoption name Hash value 16\nposition startpos moves e2e4\ngo depth 6\n");
    ASSERT_TRUE(engine.waitFor("bestmove ", WAIT_MS)) << engine.output();
    size_t second = engine.output().size();
    engine.send("go depth 6\n");
    ASSERT_TRUE(engine.waitFor("bestmove ", WAIT_MS, second)) << engine.output();
    size_t third = engine.output().size();
    engine.send("setoption name Clear Hash\ngo depth 6\n");
    ASSERT_TRUE(engine.waitFor("bestmove ", WAIT_MS, third)) << engine.output();
    EXPECT_EQ(engine.finish(), 0);
    const std::string &out = engine.output();
    long first = nodesAtDepth(out.substr(0, second), 6);
    long repeated = nodesAtDepth(out.substr(second, third - second), 6);
    long cleared = nodesAtDepth(out.substr(third), 6);
    ASSERT_GT(first, 0) << out;
    EXPECT_LT(repeated, first) << "the repeated search finds the table filled";
    EXPECT_EQ(cleared, first) << out;
}

// An interface sends the whole game in every position line, and each line sets the game up anew with
// all its book misses: twelve misses in the lines before still leave the book asked at the end of
// the line, and its move played.
TEST_F(UciOptionsDialogue, EveryPositionLineAsksTheBookAfresh) {
    const std::vector<std::string> line = {"e2e4", "c7c5", "g1f3", "d7d6", "d2d4", "c5d4", "f3d4", "g8f6",
                                           "b1c3", "a7a6", "c1e3", "e7e5", "d4b3", "c8e6", "f2f3", "b8d7",
                                           "d1d2", "b7b5", "g2g4", "h7h6", "e1c1", "f8e7", "h2h4", "d7b6"};
    auto positionAfter = [&](size_t plies) {
        std::string text = "position startpos";
        if (plies > 0) text += " moves";
        for (size_t i = 0; i < plies; ++i) text += " " + line[i];
        return text + "\n";
    };
    auto bestMoveIn = [](const std::string &out, size_t from) {
        size_t at = out.find("bestmove ", from);
        return at == std::string::npos ? std::string() : out.substr(at + 9, out.find_first_of(" \n", at + 9) - at - 9);
    };
    // The search's own reply at the end of the line, and a legal move that is not it for the book.
    std::string out = search("uci\nsetoption name OwnBook value false\n" + positionAfter(line.size()) +
                             "go depth 1 wtime 60000 btime 60000\n");
    const std::string searched = bestMoveIn(out, 0);
    ScopedGame scoped;
    for (const std::string &text : line) {
        std::string word = text;
        ASSERT_EQ(playMove(scoped.game, parseMoveText(word.data(), scoped.game.sideToMove)), 0) << text;
    }
    char key[POSITION_TEXT_SIZE];
    writePositionText(scoped.game, key);
    Move odd = NO_MOVE;
    char text[8] = {};
    for (const ScoredMove *entry = scoped.game.legalMoves; !isListEnd(*entry) && odd == NO_MOVE; ++entry) {
        if (isMarkedIllegal(*entry)) continue;
        formatMoveCoord(entry->move, text);
        if (searched != text) odd = entry->move;
    }
    ASSERT_NE(odd, NO_MOVE);
    dir.write("Torvane.bo2", bookRecordBytes(key, {{1, 1, static_cast<uint16_t>(odd.code())}}));

    out = search("uci\nucinewgame\n" + positionAfter(line.size()) + "go depth 1 wtime 60000 btime 60000\n");
    EXPECT_EQ(bestMoveIn(out, 0), text) << "the book's move at once" << out;

    EngineProcess engine(dir);
    engine.send("uci\nucinewgame\n");
    for (size_t plies = 0; plies <= line.size(); plies += 2) {
        const size_t from = engine.output().size();
        engine.send(positionAfter(plies) + "go depth 1 wtime 60000 btime 60000\n");
        ASSERT_TRUE(engine.waitFor("bestmove ", WAIT_MS, from)) << engine.output();
        if (plies == line.size()) {
            EXPECT_EQ(bestMoveIn(engine.output(), from), text) << "twelve misses before it" << engine.output();
        }
    }
    EXPECT_EQ(engine.finish(), 0);
}

TEST_F(UciOptionsDialogue, OwnBookAndBookFileChooseTheBook) {
    dir.write("Torvane.bo2", bookAfterE4(G8H6));
    dir.write("Other.bo2", bookAfterE4(H7H5));
    std::string out;
    EXPECT_EQ(replyToE4("", out), "g8h6") << out;
    EXPECT_NE(replyToE4("setoption name OwnBook value false\n", out), "g8h6") << out;
    EXPECT_NE(out.find("info depth 3 "), std::string::npos) << "searched" << out;

    EXPECT_EQ(replyToE4("setoption name BookFile value " + dir.file("Other.bo2") + "\n", out), "h7h5") << out;
    EXPECT_EQ(afterHandshake(out).rfind("info string book file " + dir.file("Other.bo2") + ": 1 positions\n", 0), 0u)
        << out;

    // A file that is not there is said so, and leaves the engine without a book: the one beside
    // it does not stand in.
    std::string reply = replyToE4("setoption name BookFile value " + dir.file("missing.bo2") + "\n", out);
    EXPECT_NE(out.find("info string book file not found: " + dir.file("missing.bo2") + "\n"), std::string::npos) << out;
    EXPECT_NE(reply, "g8h6") << out;

    EXPECT_EQ(replyToE4("setoption name BookFile value " + dir.file("missing.bo2") +
                            "\nsetoption name BookFile value <empty>\n",
                        out),
              "g8h6")
        << out;
}

TEST_F(UciOptionsDialogue, GaviotaTbPathReinitialisesTheTables) {
    if (!kitHasLibrary() || TABLES.empty() || !std::filesystem::is_directory(TABLES))
        GTEST_SKIP() << "the Gaviota library or its 3-man tables are not installed";
    const std::string missing = dir.path() + "/No Such Dir";
    EngineProcess engine(dir);
    // Whether a depth-2 search of a queen ending sees the mate: only the tables show it so soon.
    auto seesMate = [&engine](const std::string &options) {
        size_t from = engine.output().size();
        engine.send(options + "position fen 8/8/8/4k3/8/8/8/3QK3 w - - 0 1\ngo depth 2\n");
        EXPECT_TRUE(engine.waitFor("bestmove ", WAIT_MS, from)) << engine.output();
        std::string part = engine.output().substr(from);
        return part.find(" score mate ") != std::string::npos;
    };
    engine.send("uci\n");
    ASSERT_TRUE(engine.waitFor("uciok\n"));
    EXPECT_FALSE(seesMate(""));
    EXPECT_TRUE(seesMate("setoption name GaviotaTbPath value " + TABLES + "\n"));
    EXPECT_TRUE(seesMate("setoption name GaviotaTbCache value 8\n"));
    EXPECT_FALSE(seesMate("setoption name GaviotaTbPath value " + missing + "\n"));
    EXPECT_EQ(engine.finish(), 0);
    const std::string out = afterHandshake(engine.output());
    const std::string found = "info string TbPath=<" + TABLES + ">\ninfo string InitTb=3\n";
    size_t first = out.find(found);
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find(found, first + 1), std::string::npos) << "a new cache initialises the tables again: " << out;
    EXPECT_NE(out.find("info string *** tablebase directory not found: " + missing + "\ninfo string TbPath=<" +
                       missing + ">\ninfo string InitTb=0\n"),
              std::string::npos)
        << out;
}

TEST_F(UciOptionsDialogue, AcceptedOptionsAndUnknownNamesPrintNothing) {
    EXPECT_EQ(afterHandshake(talk("uci\nsetoption name Ponder value true\nsetoption name UCI_AnalyseMode value true\n"
                                  "setoption name UCI_AnalyseMode value false\nsetoption name No Such Option value 3\n"
                                  "setoption name\nsetoption\nsetoption value 3\nisready\n")),
              "readyok\n");
}

// The start-up's tablebase lines wait for the first command: after "uci" they are UCI text, and
// every other free line of the engine is too.
TEST_F(UciOptionsDialogue, FreeTextGoesOutAsInfoString) {
    dir.write("Torvane.bo2", bookAfterE4(G8H6));
    std::string out = search(
        "uci\nfoo\nundo\nremove\ne2e5\nsetboard 8/8 w\n"
        // a position whose book key is too long to be stored
        "position fen r1b1k1r1/1p1p1p1p/p1p1p1p1/1n1q1b1n/N1B1Q1N1/1P1P1P1P/P1P1P1P1/1R1K1B1R w - - 0 1\n"
        "go depth 1 wtime 60000 btime 60000\n");
    EXPECT_EQ(out.rfind("Torvane 2.1b\n", 0), 0u) << out;
    size_t id = out.find("id name ");
    EXPECT_EQ(out.substr(out.find('\n', out.find('\n') + 1) + 1, id - out.find('\n', out.find('\n') + 1) - 1),
              "info string TbPath=<>\ninfo string InitTb=0\n");
    std::string after = afterHandshake(out);
    EXPECT_EQ(after.substr(0, after.find("info string too long")),
              "info string Error (unknown command): foo\n"
              "info string Error (command not legal now): undo\n"
              "info string Error (command not legal now): remove\n"
              "info string Illegal move: e2e5\n"
              "info string Illegal position: 8/8 w\n");
    EXPECT_NE(after.find("info string too long\n"), std::string::npos) << after;
}

}  // namespace
