// The UCI search controls through the real binary: the node, mate and root-move limits of "go",
// the figures of the thinking lines, and several best lines at once (MultiPV).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/data_files.h"
#include "support/dialogue.h"
#include "support/engine_process.h"
#include "tablebase/probing_kit.h"

namespace {

// An info line's fields: each keyword with the word after it, the score as "cp 12" or "mate 2"
// (with its bound word, when there is one) and the variation's moves.
struct Info {
    std::map<std::string, std::string> fields;
    std::string score;
    std::vector<std::string> pv;
    bool has(const std::string &key) const { return fields.count(key) != 0; }
    long long number(const std::string &key) const { return has(key) ? std::atoll(fields.at(key).c_str()) : -1; }
};

Info parseInfo(const std::string &line) {
    Info info;
    std::istringstream in(line);
    std::string word;
    in >> word;  // "info"
    while (in >> word) {
        if (word == "pv") {
            while (in >> word) info.pv.push_back(word);
        } else if (word == "score") {
            std::string kind, value;
            in >> kind >> value;
            info.score = kind + " " + value;
            if (in.peek() == ' ') {
                const std::streampos at = in.tellg();
                std::string bound;
                if (in >> bound && (bound == "lowerbound" || bound == "upperbound"))
                    info.score += " " + bound;
                else
                    in.seekg(at);
            }
        } else {
            std::string value;
            in >> value;
            info.fields[word] = value;
        }
    }
    return info;
}

// The score in centipawns, mates far beyond any of them (a later mate ranks below a sooner one).
long long scoreValue(const std::string &score) {
    const long long n = std::atoll(score.c_str() + score.find(' ') + 1);
    if (score.rfind("mate ", 0) != 0) return n;
    return n > 0 ? 100000 - n : -100000 - n;
}

// The info lines of a search that carry a variation.
std::vector<Info> scoredLines(const std::string &out) {
    std::vector<Info> lines;
    for (const std::string &line : linesOf(out))
        if (line.rfind("info ", 0) == 0 && line.find(" pv ") != std::string::npos) lines.push_back(parseInfo(line));
    return lines;
}

// The node count of the search's last progress line ("info nodes ...").
long long finalNodes(const std::string &out) {
    long long nodes = -1;
    for (const std::string &line : linesOf(out))
        if (line.rfind("info nodes ", 0) == 0) nodes = parseInfo(line).number("nodes");
    return nodes;
}

std::string bestMove(const std::string &out) {
    const size_t at = out.rfind("bestmove ");
    if (at == std::string::npos) return "";
    const size_t end = out.find_first_of(" \n", at + 9);
    return out.substr(at + 9, end - at - 9);
}

class UciSearchDialogue : public ::testing::Test {
protected:
    // The output of one search: the set-up lines, then the go line, until its best move.
    std::string search(const std::string &setUp, const std::string &go, int timeoutMs = 60000) {
        EngineProcess engine(binary, dir.path());
        engine.send("uci\n" + setUp + "isready\n");
        EXPECT_TRUE(engine.waitFor("readyok\n", WAIT_MS)) << engine.output();
        const size_t from = engine.output().size();
        engine.send(go + "\n");
        EXPECT_TRUE(engine.waitFor("bestmove ", timeoutMs, from)) << engine.output();
        // Nothing of the search follows its best move.
        const size_t end = engine.output().size();
        engine.send("isready\n");
        EXPECT_TRUE(engine.waitFor("readyok\n", WAIT_MS, end)) << engine.output();
        const std::string after =
            engine.output().substr(engine.output().find('\n', engine.output().rfind("bestmove ")));
        EXPECT_EQ(after, "\nreadyok\n") << engine.output();
        engine.send("quit\n");
        EXPECT_EQ(engine.finish(), 0);
        return engine.output().substr(from);
    }
    ScratchDir dir;
    const std::string binary = dir.copyEngine();
};

TEST_F(UciSearchDialogue, NodeLimitEndsTheSearchNearTheCount) {
    // On several threads the limit counts the nodes of all of them, as the output does.
    for (const char *threads : {"1", "4"})
        for (const long long limit : {20000LL, 150000LL}) {
            const std::string out =
                search("setoption name Threads value " + std::string(threads) + "\nposition startpos moves e2e4\n",
                       "go nodes " + std::to_string(limit));
            const long long nodes = finalNodes(out);
            EXPECT_GE(nodes, limit - 1000) << threads << " threads\n" << out;
            EXPECT_LE(nodes, limit + 1000) << threads << " threads\n" << out;
        }
}

// Limits combine: whichever is reached first ends the search.
TEST_F(UciSearchDialogue, DepthAndNodesEndAtTheFirstReached) {
    std::string out = search("position startpos\n", "go depth 40 nodes 30000");
    EXPECT_LE(std::abs(finalNodes(out) - 30000), 1000) << out;
    EXPECT_LT(scoredLines(out).back().number("depth"), 40) << out;

    out = search("position startpos\n", "go depth 4 nodes 50000000");
    EXPECT_EQ(scoredLines(out).back().number("depth"), 4) << out;
    EXPECT_LT(finalNodes(out), 50000000) << out;
}

TEST_F(UciSearchDialogue, MateLimitEndsOnceTheMateIsProven) {
    const std::vector<MateCase> problems = readMateFile("mate2-public.epd");
    ASSERT_GE(problems.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const MateCase &problem = problems[i];
        const std::string out = search("position fen " + problem.fen + "\n", "go mate 2", 60000);
        const std::vector<Info> lines = scoredLines(out);
        ASSERT_FALSE(lines.empty()) << out;
        EXPECT_EQ(lines.back().score, "mate 2") << problem.fen << "\n" << out;
        EXPECT_EQ(lines.back().pv.front(), problem.firstMove) << out;
        EXPECT_EQ(bestMove(out), problem.firstMove) << out;
    }
}

TEST_F(UciSearchDialogue, SearchMovesRestrictTheChoice) {
    // The best move of the position (the queen's capture) is left out; a move that is not legal
    // (the rook's way is blocked) is passed over.
    const std::string setUp = "position fen 6k1/5ppp/8/1q5n/3r4/2N2B2/5PPP/3R2K1 w - - 0 1\n";
    const std::string out = search(setUp, "go depth 6 searchmoves f3h5 g2g3 d1d7");
    const std::set<std::string> allowed = {"f3h5", "g2g3"};
    const std::vector<Info> lines = scoredLines(out);
    ASSERT_FALSE(lines.empty()) << out;
    for (const Info &line : lines) EXPECT_EQ(allowed.count(line.pv.front()), 1u) << out;
    EXPECT_EQ(lines.back().number("depth"), 6) << "one move left is no single reply: " << out;
    EXPECT_EQ(allowed.count(bestMove(out)), 1u) << out;
    // One move alone is searched in full too.
    EXPECT_EQ(scoredLines(search(setUp, "go depth 8 searchmoves g2g3")).back().number("depth"), 8);
    // Without the restriction, the queen goes.
    EXPECT_EQ(bestMove(search(setUp, "go depth 4")), "c3b5");
}

// Every line carries the deepest ply, the node rate, the table's fullness and the tablebase hits;
// a search that runs past a second names the root move it searches and shows its progress.
TEST_F(UciSearchDialogue, ThinkingLinesCarryTheSearchFigures) {
    const std::string out = search("position fen r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4\n",
                                   "go movetime 2600");
    const std::vector<Info> lines = scoredLines(out);
    ASSERT_FALSE(lines.empty()) << out;
    for (const Info &line : lines) {
        EXPECT_GE(line.number("seldepth"), line.number("depth")) << out;
        const long long nodes = line.number("nodes"), ms = line.number("time");
        EXPECT_EQ(line.number("nps"), nodes * 1000 / ms) << out;
        EXPECT_GE(line.number("hashfull"), 0) << out;
        EXPECT_LE(line.number("hashfull"), 1000) << out;
        EXPECT_EQ(line.number("tbhits"), 0) << out;
        EXPECT_EQ(line.number("multipv"), 1) << out;
    }
    EXPECT_GT(lines.back().number("hashfull"), 0) << out;

    std::vector<long long> progressTimes;
    std::set<long long> moveNumbers;
    for (const std::string &text : linesOf(out)) {
        const Info info = parseInfo(text);
        if (text.rfind("info nodes ", 0) == 0) progressTimes.push_back(info.number("time"));
        if (text.rfind("info currmove ", 0) == 0) moveNumbers.insert(info.number("currmovenumber"));
    }
    ASSERT_FALSE(moveNumbers.empty()) << out;
    // Numbered from 1; which numbers show depends on where the iterations stand after the first second.
    EXPECT_GE(*moveNumbers.begin(), 1) << "numbered from 1: " << out;
    EXPECT_LE(*moveNumbers.rbegin(), 33) << "no more than the position's moves: " << out;
    // About once a second, and once more at the end.
    ASSERT_GE(progressTimes.size(), 3u) << out;
    EXPECT_GE(progressTimes.front(), 1000) << out;
    for (size_t i = 1; i + 1 < progressTimes.size(); ++i) {
        EXPECT_GE(progressTimes[i] - progressTimes[i - 1], 1000) << out;
        // A loaded machine may hold the 100 ms timer back a few ticks.
        EXPECT_LT(progressTimes[i] - progressTimes[i - 1], 2000) << out;
    }
}

TEST_F(UciSearchDialogue, TablebaseHitsAreCounted) {
    const std::string tables = gaviotaThreeManTables();
    if (!kitHasLibrary() || tables.empty() || !std::filesystem::is_directory(tables))
        GTEST_SKIP() << "the Gaviota library or its 3-man tables are not installed";
    const std::string out =
        search("setoption name GaviotaTbPath value " + tables + "\nposition fen 8/8/8/4k3/8/8/3PK3/8 w - - 0 1\n",
               "go depth 8");
    const std::vector<Info> lines = scoredLines(out);
    ASSERT_FALSE(lines.empty()) << out;
    EXPECT_GT(lines.back().number("tbhits"), 0) << out;
}

// The capture of the queen, of the rook and of the knight are the three best moves, far apart.
TEST_F(UciSearchDialogue, MultiPvShowsTheBestLinesOfEveryIterationInOrder) {
    const struct {
        const char *fen;
        int multiPv;
        int lines;
        // The first moves of the first two lines at every depth, when the position has them settled.
        const char *first, *second;
    } cases[] = {
        {"6k1/5ppp/8/1q5n/3r4/2N2B2/5PPP/3R2K1 w - - 0 1", 3, 3, "c3b5", "d1d4"},
        // More lines asked for than there are moves: one line a move.
        {"7k/8/8/8/8/8/P7/K7 b - - 0 1", 5, 3, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        const std::string out =
            search("setoption name MultiPV value " + std::to_string(c.multiPv) + "\nposition fen " + c.fen + "\n",
                   "go depth 7");
        std::map<long long, std::vector<Info>> byDepth;
        for (const Info &line : scoredLines(out)) byDepth[line.number("depth")].push_back(line);
        ASSERT_EQ(byDepth.size(), 6u) << out;  // depths 2 to 7
        for (const auto &[depth, lines] : byDepth) {
            ASSERT_EQ(lines.size(), static_cast<size_t>(c.lines)) << "depth " << depth << "\n" << out;
            std::set<std::string> moves;
            for (int k = 0; k < c.lines; ++k) {
                EXPECT_EQ(lines[k].number("multipv"), k + 1) << out;
                EXPECT_EQ(lines[k].score.find("bound"), std::string::npos) << "exact scores: " << out;
                if (k > 0) {
                    EXPECT_LE(scoreValue(lines[k].score), scoreValue(lines[k - 1].score)) << out;
                }
                moves.insert(lines[k].pv.front());
            }
            EXPECT_EQ(moves.size(), static_cast<size_t>(c.lines)) << "different moves: " << out;
        }
        EXPECT_EQ(bestMove(out), byDepth.rbegin()->second.front().pv.front()) << out;
        if (c.first == nullptr) continue;
        for (const auto &[depth, lines] : byDepth) {
            EXPECT_EQ(lines[0].pv.front(), c.first) << out;
            EXPECT_EQ(lines[1].pv.front(), c.second) << out;
        }
    }
}

}  // namespace
