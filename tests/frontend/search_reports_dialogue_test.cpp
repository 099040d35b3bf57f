// What the engine reports of its searches through the real binary: a depth limit is the deepest line
// shown, a book reply says it is one, a table asked too small still holds more than a handful of
// entries, and the line shown for a reply that pondering found counts time and nodes alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/book_files.h"
#include "support/dialogue.h"
#include "support/engine_process.h"

namespace {

// The depths of the thinking lines in the output: UCI info lines with a variation, or xboard lines
// (depth, score, time, nodes, a tab and the variation).
std::vector<int> lineDepths(const std::string &out, bool uci) {
    std::vector<int> depths;
    for (const std::string &line : linesOf(out)) {
        if (uci && line.rfind("info depth ", 0) == 0 && line.find(" pv ") != std::string::npos)
            depths.push_back(std::atoi(line.c_str() + 11));
        if (!uci && !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) &&
            line.find('\t') != std::string::npos)
            depths.push_back(std::atoi(line.c_str()));
    }
    return depths;
}

// An xboard thinking line's figures and moves.
struct XboardLine {
    int depth = -1;
    long time = -1;
    long long nodes = -1;
    std::vector<std::string> moves;
};

bool readXboardLine(const std::string &line, XboardLine &read) {
    if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])) || line.find('\t') == std::string::npos)
        return false;
    std::istringstream words(line);
    int score;
    if (!(words >> read.depth >> score >> read.time >> read.nodes)) return false;
    read.moves.clear();
    for (std::string move; words >> move;) read.moves.push_back(move);
    return true;
}

// The last thinking line in the text, and whether there is one.
bool lastXboardLine(const std::string &text, XboardLine &last) {
    bool found = false;
    for (const std::string &line : linesOf(text)) found = readXboardLine(line, last) || found;
    return found;
}

// Waits for a whole line that begins with the text; where the text stands, or npos.
size_t waitForLine(EngineProcess &engine, const std::string &text, size_t from = 0) {
    if (!engine.waitFor(text, 60000, from)) return std::string::npos;
    const size_t at = engine.output().find(text, from);
    return engine.waitFor("\n", 10000, at) ? at : std::string::npos;
}

class SearchReports : public ::testing::Test {
protected:
    ScratchDir dir;
};

// GNOME Chess's easiest level asks for "go depth 1": one ply, not two. Other limits end where they
// say, in both protocols.
TEST_F(SearchReports, ADepthLimitIsTheDeepestLineShown) {
    const struct {
        const char *script;
        bool uci;
        int depth;
    } cases[] = {
        {"uci\nposition startpos moves e2e4\ngo depth 1\n", true, 1},
        {"uci\nposition startpos moves e2e4\ngo depth 1 wtime 60000 btime 60000\n", true, 1},
        {"uci\nposition startpos moves e2e4\ngo depth 4\n", true, 4},
        {"xboard\nprotover 2\nnew\npost\nsd 1\ne2e4\n", false, 1},
        {"xboard\nprotover 2\nnew\npost\nsd 3\ne2e4\n", false, 3},
    };
    for (const auto &c : cases) {
        EngineProcess engine(dir);
        engine.send(c.script);
        ASSERT_NE(waitForLine(engine, c.uci ? "bestmove " : "move "), std::string::npos) << c.script << engine.output();
        const std::vector<int> depths = lineDepths(engine.output(), c.uci);
        ASSERT_FALSE(depths.empty()) << c.script << engine.output();
        EXPECT_EQ(*std::max_element(depths.begin(), depths.end()), c.depth) << c.script << engine.output();
        EXPECT_EQ(depths.back(), c.depth) << c.script << engine.output();
        engine.send("quit\n");
        EXPECT_EQ(engine.finish(), 0);
    }
}

// A reply from the book was not searched: no line claims a depth for it.
TEST_F(SearchReports, ABookReplySaysSo) {
    dir.write("Torvane.bo2", oddBook());
    {
        EngineProcess engine(dir);
        engine.send("uci\nposition startpos moves e2e4\ngo wtime 60000 btime 60000\n");
        ASSERT_NE(waitForLine(engine, "bestmove "), std::string::npos) << engine.output();
        const std::string &out = engine.output();
        EXPECT_NE(out.find("info string book move g8h6\n"), std::string::npos) << out;
        EXPECT_NE(out.find("bestmove g8h6"), std::string::npos) << out;
        const std::vector<int> depths = lineDepths(out, true);
        EXPECT_EQ(depths, std::vector<int>{0}) << out;
        EXPECT_NE(out.find(" pv g8h6 \n"), std::string::npos) << out;
        engine.send("quit\n");
        EXPECT_EQ(engine.finish(), 0);
    }
    {
        EngineProcess engine(dir);
        engine.send("xboard\nprotover 2\nnew\npost\ne2e4\n");
        ASSERT_NE(waitForLine(engine, "move "), std::string::npos) << engine.output();
        const std::string &out = engine.output();
        EXPECT_NE(out.find("move g8h6\n"), std::string::npos) << out;
        XboardLine line;
        ASSERT_TRUE(lastXboardLine(out, line)) << out;
        EXPECT_EQ(line.depth, 0) << out;
        EXPECT_EQ(line.moves, std::vector<std::string>{"g8h6"}) << out;
        EXPECT_EQ(lineDepths(out, false).size(), 1u) << out;
        engine.send("quit\n");
        EXPECT_EQ(engine.finish(), 0);
    }
}

// Hash 0, or a value that is no number, would leave a table of 8 entries, full after a few nodes:
// both get the advertised minimum, and the value that is no number is named.
TEST_F(SearchReports, AHashBelowTheMinimumGetsTheMinimum) {
    const struct {
        const char *value;
        bool named;
    } cases[] = {{"0", false}, {"-5", false}, {"abc", true}, {"", true}};
    for (const auto &c : cases) {
        EngineProcess engine(dir);
        engine.send(std::string("uci\nsetoption name Hash value ") + c.value +
                    "\nisready\nposition startpos moves e2e4\ngo depth 5\n");
        ASSERT_NE(waitForLine(engine, "bestmove "), std::string::npos) << c.value << engine.output();
        const std::string &out = engine.output();
        EXPECT_EQ(out.find("info string Hash value " + std::string(c.value) + " is not a number") != std::string::npos,
                  c.named)
            << c.value << out;
        EXPECT_EQ(countOf(out, "hashfull 1000"), 0) << c.value << out;
        EXPECT_GT(countOf(out, "hashfull "), 0) << c.value << out;
        engine.send("quit\n");
        EXPECT_EQ(engine.finish(), 0);
    }
}

// The reply that pondering already found goes out with the ponder search's line: its nodes are the
// ponder's, and so is its time.
TEST_F(SearchReports, AReplyFoundByPonderingShowsThePondersTime) {
    EngineProcess engine(dir);
    engine.send("xboard\nprotover 2\nnew\nhard\npost\nst 1\ne2e4\n");
    const size_t moveAt = waitForLine(engine, "move ");
    ASSERT_NE(moveAt, std::string::npos) << engine.output();
    XboardLine searched;
    ASSERT_TRUE(lastXboardLine(engine.output().substr(0, moveAt), searched)) << engine.output();
    ASSERT_GE(searched.moves.size(), 2u) << engine.output();
    const std::string expected = searched.moves[1];

    // Pondering goes on past the move's whole budget of a second.
    const size_t ponderFrom = engine.output().find('\n', moveAt) + 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    XboardLine pondered;
    while (!(lastXboardLine(engine.output().substr(ponderFrom), pondered) && pondered.time >= 120)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << engine.output();
        engine.waitFor("\n", 1000, engine.output().size());
    }
    const size_t from = engine.output().size();
    engine.send(expected + "\n");
    const size_t movedAt = waitForLine(engine, "move ", from);
    ASSERT_NE(movedAt, std::string::npos) << engine.output().substr(from);
    // The move pondering prepared goes out at once, with the ponder search's line.
    const std::string moved = engine.output().substr(movedAt + 5, engine.output().find('\n', movedAt) - movedAt - 5);
    ASSERT_EQ(moved, pondered.moves.at(0)) << engine.output().substr(ponderFrom);
    XboardLine shown;
    ASSERT_TRUE(lastXboardLine(engine.output().substr(from, movedAt - from), shown)) << engine.output().substr(from);
    EXPECT_GE(shown.nodes, pondered.nodes) << engine.output().substr(ponderFrom);
    EXPECT_GE(shown.time, pondered.time) << engine.output().substr(ponderFrom);
    engine.send("quit\n");
    EXPECT_EQ(engine.finish(), 0);
}

}  // namespace
