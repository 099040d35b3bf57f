// A lowered strength through the real binary: the full engine unchanged while the options stand at
// their defaults, legal moves that follow the seed at a low level, a move among the ranked lines at
// a middle one, the book as asked, and whole games under the match runner without a fault.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/game.h"
#include "notation/fen.h"
#include "support/book_files.h"
#include "support/coordinate_moves.h"
#include "support/engine_process.h"
#include "support/tool_run.h"

namespace {

// Openings, a middlegame with tactics, and an ending: positions where a weaker player has choices.
const char *const POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
    "r2q1rk1/1b2bppp/p2ppn2/1p6/3NP3/1BN1B3/PPP2PPP/R2Q1RK1 w - - 0 11",
    "2r3k1/pp3ppp/4p3/3n4/3P4/2R2N2/PP3PPP/6K1 w - - 0 25",
    "8/5pk1/6p1/3R4/7P/5PK1/r5P1/8 b - - 0 40",
};

struct Reply {
    std::string move;
    std::string out;  // what the engine printed for it
};

// The engine's reply to each position after the option lines, in one session.
std::vector<Reply> replies(const ScratchDir &dir, const std::string &options, const std::string &go) {
    EngineProcess engine(dir);
    engine.send("uci\nsetoption name OwnBook value false\n" + options + "isready\n");
    EXPECT_TRUE(engine.waitFor("readyok", 20000)) << engine.output();
    std::vector<Reply> seen;
    for (const char *fen : POSITIONS) {
        const size_t from = engine.output().size();
        engine.send(std::string("position fen ") + fen + "\n" + go + "\n");
        EXPECT_TRUE(engine.waitFor("bestmove ", 60000, from)) << engine.output().substr(from);
        const std::string out = engine.output().substr(from);
        const size_t at = out.find("bestmove ");
        const std::string move =
            at == std::string::npos ? "" : out.substr(at + 9, out.find_first_of(" \n", at + 9) - at - 9);
        seen.push_back(Reply{move, out});
    }
    EXPECT_EQ(engine.finish(), 0);
    return seen;
}

std::vector<std::string> movesOf(const std::vector<Reply> &seen) {
    std::vector<std::string> moves;
    for (const Reply &reply : seen) moves.push_back(reply.move);
    return moves;
}

bool legalIn(const char *fen, const std::string &move) {
    ScopedGame scoped;
    if (readFen(scoped.game, fen) != 0) return false;
    return playMoves(scoped.game, move);
}

// The first moves of the lines of the deepest iteration that showed all four, and that of its first.
std::set<std::string> rankedMoves(const std::string &out, std::string &best) {
    std::set<std::string> moves;
    for (int depth = 60; depth > 0 && moves.size() < 4; --depth) {
        moves.clear();
        const std::string head = "info depth " + std::to_string(depth) + " ";
        for (size_t at = out.find(head); at != std::string::npos; at = out.find(head, at + 1)) {
            const std::string line = out.substr(at, out.find('\n', at) - at);
            const size_t pv = line.find(" pv ");
            if (pv == std::string::npos || line.find(" multipv ") == std::string::npos) continue;
            const std::string move = line.substr(pv + 4, line.find(' ', pv + 4) - pv - 4);
            if (line.find(" multipv 1 ") != std::string::npos) {
                moves.clear();  // a later iteration's set starts again
                best = move;
            }
            moves.insert(move);
        }
    }
    return moves;
}

// The search figures of a reply: every info line with its nodes, and the move.
std::string searchFigures(const Reply &reply) {
    std::string figures;
    for (size_t at = reply.out.find("info depth "); at != std::string::npos;
         at = reply.out.find("info depth ", at + 1)) {
        const std::string line = reply.out.substr(at, reply.out.find('\n', at) - at);
        const size_t nodes = line.find(" nodes ");
        figures += line.substr(0, line.find(' ', nodes + 7)) + "\n";
    }
    return figures + reply.move;
}

}  // namespace

// Skill Level 20 is the full engine, and so is a rating while UCI_LimitStrength is off: the same
// iterations, node counts and moves as without the options.
TEST(SkillDialogue, FullStrengthSearchesExactlyAsWithoutTheOptions) {
    ScratchDir dir;
    const std::string go = "go depth 7";
    const std::vector<Reply> plain = replies(dir, "", go);
    for (const char *options : {"setoption name Skill Level value 20\nsetoption name Skill Seed value 9\n",
                                "setoption name UCI_Elo value 1200\nsetoption name UCI_LimitStrength value false\n"}) {
        const std::vector<Reply> set = replies(dir, options, go);
        ASSERT_EQ(set.size(), plain.size());
        for (size_t i = 0; i < plain.size(); ++i)
            EXPECT_EQ(searchFigures(set[i]), searchFigures(plain[i])) << options << POSITIONS[i];
    }
}

// At a low level every move is legal; a seed gives the same moves again, and the seeds do not all
// give the same ones.
TEST(SkillDialogue, LowLevelPlaysLegalMovesThatFollowTheSeed) {
    ScratchDir dir;
    const std::string go = "go wtime 60000 btime 60000";
    std::set<std::vector<std::string>> sequences;
    for (int seed = 1; seed <= 4; ++seed) {
        const std::string options =
            "setoption name Skill Level value 2\nsetoption name Skill Seed value " + std::to_string(seed) + "\n";
        const std::vector<std::string> moves = movesOf(replies(dir, options, go));
        ASSERT_EQ(moves.size(), std::size(POSITIONS));
        for (size_t i = 0; i < moves.size(); ++i) EXPECT_TRUE(legalIn(POSITIONS[i], moves[i])) << moves[i];
        if (seed == 1) {
            EXPECT_EQ(movesOf(replies(dir, options, go)), moves) << "the same seed, the same moves";
        }
        sequences.insert(moves);
    }
    EXPECT_GT(sequences.size(), 1u) << "four seeds, one choice everywhere";
}

// The same through a rating: a weak one strays from the best line somewhere, and every move it
// plays is the first of one of the ranked lines it showed. At Skill Level 10 too.
TEST(SkillDialogue, LoweredStrengthPlaysOneOfItsRankedLines) {
    ScratchDir dir;
    const std::string go = "go wtime 60000 btime 60000";
    for (const char *options : {"setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1000\n",
                                "setoption name Skill Level value 10\n"}) {
        int strayed = 0;
        for (int seed = 1; seed <= 3; ++seed) {
            const std::string seeded =
                std::string(options) + "setoption name Skill Seed value " + std::to_string(seed) + "\n";
            for (const Reply &reply : replies(dir, seeded, go)) {
                std::string best;
                const std::set<std::string> ranked = rankedMoves(reply.out, best);
                EXPECT_EQ(ranked.size(), 4u) << reply.out;
                EXPECT_EQ(ranked.count(reply.move), 1u) << options << reply.out;
                if (reply.move != best) ++strayed;
            }
        }
        if (std::string(options).find("1000") != std::string::npos) {
            EXPECT_GT(strayed, 0) << options;
        }
    }
}

// The book answers before any search: a lowered strength plays its move while OwnBook is on.
TEST(SkillDialogue, TheBookAnswersAtALoweredStrengthWhileItIsOn) {
    ScratchDir dir;
    dir.write("Torvane.bo2", oddBook());
    EngineProcess engine(dir);
    engine.send("uci\nsetoption name Skill Level value 0\nposition startpos moves e2e4\ngo wtime 60000 btime 60000\n");
    ASSERT_TRUE(engine.waitFor("bestmove ", 20000)) << engine.output();
    EXPECT_NE(engine.output().find("bestmove g8h6"), std::string::npos) << engine.output();
    EXPECT_EQ(engine.finish(), 0);
}

// Whole games on a short clock under the runner: a low level over UCI against a rating over xboard,
// each side's moves legal and in time, and no other fault of either.
TEST(SkillGames, LoweredStrengthsPlayWholeGamesWithoutAFault) {
    ScratchDir dir;
    const std::string engine = dir.copyEngine();
    ToolRun run = runTool("torvane-match", "-engine name=low cmd=" + engine + " proto=uci 'option.Skill Level=3'" +
                                               " option.OwnBook=false -engine name=rated cmd=" + engine +
                                               " proto=xboard option.UCI_LimitStrength=1 option.UCI_Elo=1800" +
                                               " option.USE_BOOK=0 -each tc=4+0.1 -rounds 1 -games 2" +
                                               " -concurrency 2 -json " + dir.file("r.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string json = dir.read("r.json");
    const std::string none =
        "{\"time\": 0, \"illegal\": 0, \"crash\": 0, \"stall\": 0, \"falseClaim\": 0, "
        "\"rejectedMove\": 0, \"protocol\": 0}";
    EXPECT_NE(json.find("\"low\": " + none), std::string::npos) << json;
    EXPECT_NE(json.find("\"rated\": " + none), std::string::npos) << json;
}

// The configuration's keys set what the options start from, each kept within its range; xboard
// reads its checks as 1 or 0.
TEST(SkillDialogue, TheConfigurationSetsTheStartingStrength) {
    ScratchDir dir;
    dir.write("torvane.cfg", "LIMIT_STRENGTH=1\nELO=99999\nSKILL_LEVEL=-3\nSKILL_SEED=77\n");
    const std::string uci = runEngine("uci\n", dir).out;
    for (const char *line : {"option name UCI_LimitStrength type check default true",
                             "option name UCI_Elo type spin default 2000 min 1000 max 2000",
                             "option name Skill Level type spin default 0 min 0 max 20",
                             "option name Skill Seed type spin default 77 min 0 max 2147483647"})
        EXPECT_NE(uci.find(line), std::string::npos) << line << "\n" << uci;
    const std::string xboard =
        runEngine("xboard\noption UCI_LimitStrength=0\noption UCI_Elo=1234\noption Skill Level=7\nprotover 2\n", dir)
            .out;
    for (const char *line : {"UCI_LimitStrength -check 0", "UCI_Elo -spin 1234 1000 2000", "Skill Level -spin 7 0 20"})
        EXPECT_NE(xboard.find(line), std::string::npos) << line << "\n" << xboard;
}
