// What the engine reports about its move, through the real binary: bounds are marked as bounds
// (UCI) or not shown (xboard), the last thinking line and the game log's line are those of the move
// played, a single reply is reported with the score of a search after it, and a stop at once still
// plays a searched move.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "support/dialogue.h"
#include "support/engine_process.h"

namespace {

std::vector<std::string> wordsOf(const std::string &line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// The first move of a UCI info line's variation.
std::string uciFirstMove(const std::string &line) {
    const std::vector<std::string> words = wordsOf(line);
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == "pv") return words[i + 1];
    return "";
}

int xboardScore(const std::string &line) { return std::stoi(wordsOf(line)[1]); }
std::string xboardFirstMove(const std::string &line) {
    const std::vector<std::string> words = wordsOf(line.substr(line.find('\t') + 1));
    return words.empty() ? "" : words[0];
}

// The variation of the game log's last move line: "23... Rb8 ({+0.10 b7c7 c3e3 })".
std::vector<std::string> lastLoggedVariation(const ScratchDir &dir) {
    const std::vector<std::string> log = linesOf(dir.read("torvane.log"));
    for (auto line = log.rbegin(); line != log.rend(); ++line) {
        const size_t open = line->find("({");
        if (open == std::string::npos) continue;
        return wordsOf(line->substr(open + 2, line->find("})") - open - 2));
    }
    return {};
}

class ReportedResults : public ::testing::Test {
protected:
    // Runs the script and waits for the reply; returns the output from the script's first line on.
    std::string play(const std::string &script, const std::string &reply, int timeoutMs = 60000) {
        EngineProcess engine(binary, dir.path());
        engine.send(script);
        EXPECT_TRUE(engine.waitFor(reply, timeoutMs)) << engine.output();
        engine.send("quit\n");
        EXPECT_EQ(engine.finish(), 0);
        return engine.output();
    }
    ScratchDir dir;
    std::string binary = dir.copyEngine();
};

// Black's later root moves beat the first one's score in their null-window searches and then fail
// low in the re-search: those bounds are marked, and they never replace the line of the move played.
TEST_F(ReportedResults, UciMarksBoundsAndEndsWithTheLineOfTheMovePlayed) {
    const std::string out = play(
        "uci\nposition fen 2r3k1/1q1nbppp/r3p3/3pP3/pPpP4/P1Q2N2/2RN1PPP/2R4K b - - 0 23\ngo depth 10\n", "bestmove ");
    std::string last, bestmove;
    int bounds = 0;
    for (const std::string &line : linesOf(out)) {
        if (line.rfind("info depth ", 0) == 0) {
            if (line.find(" lowerbound ") != std::string::npos || line.find(" upperbound ") != std::string::npos)
                ++bounds;
            last = line;
        }
        if (line.rfind("bestmove ", 0) == 0) bestmove = wordsOf(line)[1];
    }
    EXPECT_GT(bounds, 0) << out;
    EXPECT_EQ(last.find("bound"), std::string::npos) << "the last line has the move's own score: " << last;
    EXPECT_EQ(uciFirstMove(last), bestmove) << out;
    const std::vector<std::string> logged = lastLoggedVariation(dir);
    ASSERT_GE(logged.size(), 2u) << dir.read("torvane.log");
    EXPECT_EQ(logged[1], bestmove) << dir.read("torvane.log");
}

// A mate in 5 for Black: a later root move's null-window bound reads as a mate in 4 and must not be
// shown as a score.
TEST_F(ReportedResults, XboardShowsOnlyConfirmedMates) {
    const std::string out = play(
        "xboard\nprotover 2\npost\nsetboard 1r2k3/pBpp4/5qp1/3p4/8/4KP2/P1P4r/4R3 b - - 0 15\n"
        "sd 10\nst 100\ngo\n",
        "move ");
    std::string last, played;
    for (const std::string &line : linesOf(out)) {
        if (isXboardThinkingLine(line)) {
            const int score = xboardScore(line);
            if (score >= 100000) {
                EXPECT_EQ(score, 100005) << line;
            }
            last = line;
        }
        if (line.rfind("move ", 0) == 0) played = wordsOf(line)[1];
    }
    EXPECT_EQ(xboardScore(last), 100005) << out;
    EXPECT_EQ(xboardFirstMove(last), played) << out;
    const std::vector<std::string> logged = lastLoggedVariation(dir);
    ASSERT_GE(logged.size(), 2u) << dir.read("torvane.log");
    EXPECT_EQ(logged[0], "+MAT5");
    EXPECT_EQ(logged[1], played);
}

// Kxh8 is the only reply, and the position after it is mated in two: the reply is played at once
// and reported with that score, not with the queen it wins.
TEST_F(ReportedResults, SingleReplyIsReportedWithTheScoreOfTheSearchAfterIt) {
    const char *fen = "r1b3kQ/ppp1Bp1p/1b6/n2P4/2p3q1/5N2/P4PPP/RN2R1K1 b - - 0 1";
    const auto start = std::chrono::steady_clock::now();
    std::string out = play(std::string("uci\nposition fen ") + fen + "\ngo movetime 20000\n", "bestmove ");
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(ms, 5000) << "a twentieth of the budget at most, and start-up";
    std::string last;
    for (const std::string &line : linesOf(out))
        if (line.rfind("info depth ", 0) == 0) last = line;
    EXPECT_NE(last.find(" score mate -2 "), std::string::npos) << out;
    EXPECT_EQ(uciFirstMove(last), "g8h8") << out;
    EXPECT_NE(out.find("bestmove g8h8"), std::string::npos) << out;

    out = play(std::string("xboard\nprotover 2\npost\nsetboard ") + fen + "\nsd 10\nst 100\ngo\n", "move ");
    last.clear();
    for (const std::string &line : linesOf(out))
        if (isXboardThinkingLine(line)) last = line;
    EXPECT_EQ(xboardScore(last), -100002) << out;
    EXPECT_EQ(xboardFirstMove(last), "g8h8") << out;
}

// The opponent answers with the reply the engine expected, when the engine's clock leaves it little
// time and it has not pondered: the line shown and logged for the move played is the move's own, not
// the line of the move before.
TEST_F(ReportedResults, AnExpectedReplyOnALowClockShowsTheLineOfTheMovePlayed) {
    EngineProcess engine(binary, dir.path());
    engine.send("xboard\nprotover 2\npost\nnew\nlevel 0 1 0.1\nsd 5\ntime 500\notim 6000\ngo\n");
    ASSERT_TRUE(engine.waitFor("move ")) << engine.output();
    std::string last;
    for (const std::string &line : linesOf(engine.output()))
        if (isXboardThinkingLine(line)) last = line;
    const std::vector<std::string> line = wordsOf(last.substr(last.find('\t') + 1));
    ASSERT_GE(line.size(), 3u) << last;
    const size_t from = engine.output().size();
    engine.send("time 30\notim 6000\n" + line[1] + "\n");
    ASSERT_TRUE(engine.waitFor("move ", WAIT_MS, from)) << engine.output();
    std::string shown, played;
    for (const std::string &text : linesOf(engine.output().substr(from))) {
        if (isXboardThinkingLine(text)) shown = text;
        if (text.rfind("move ", 0) == 0) played = wordsOf(text)[1];
    }
    engine.send("quit\n");
    EXPECT_EQ(engine.finish(), 0);
    ASSERT_FALSE(shown.empty()) << "no line for " << played;
    EXPECT_EQ(xboardFirstMove(shown), played);
    const std::vector<std::string> logged = lastLoggedVariation(dir);
    ASSERT_GE(logged.size(), 2u) << dir.read("torvane.log");
    EXPECT_EQ(logged[1], played) << dir.read("torvane.log");
}

// White's queen is there for the bishop; the generator's first move is a king step. A stop sent
// with the go still lets the root's quiescence pass and the first iteration finish.
TEST_F(ReportedResults, AStopAtOnceStillPlaysASearchedMove) {
    const char *fen = "rnb1kbnr/pppp1ppp/8/4p1q1/4P3/3P4/PPP2PPP/RNBQKBNR w KQkq - 0 1";
    std::string out = play(std::string("uci\nposition fen ") + fen + "\ngo infinite\nstop\n", "bestmove ");
    EXPECT_NE(out.find("info depth 2 "), std::string::npos) << out;
    EXPECT_NE(out.find("bestmove c1g5"), std::string::npos) << out;
    out = play(std::string("xboard\nprotover 2\nsetboard ") + fen + "\ngo\n?\n", "move ");
    EXPECT_NE(out.find("move c1g5"), std::string::npos) << out;
}

}  // namespace
