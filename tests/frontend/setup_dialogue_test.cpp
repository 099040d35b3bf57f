// Set-ups through the real binary: castling rights of a set-up position for either colour, position
// lines that are refused whole, repetitions counted from the set-up on, and game files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialogue.h"

namespace {

class SetupDialogue : public Dialogue {};

const char *XBOARD = "xboard\nprotover 2\nforce\n";

// One rank's line (8 down to 1) of the diagram that "print" wrote at the end of the output.
std::string rankLine(const std::string &out, int rank) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < out.size();) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        lines.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    return lines.size() < 8 ? std::string() : lines[lines.size() - static_cast<size_t>(rank)];
}

TEST_F(SetupDialogue, RooksAtHomeCastleForEitherColour) {
    struct Case {
        const char *fen;
        const char *moves;
        int rank;
        const char *line;  // that rank after the moves
    };
    const Case cases[] = {
        // a rook read before the one at home does not take its slot
        {"4k3/8/8/8/8/8/5R2/4K2R w K - 0 1", "e1g1", 1, ".....tr."},
        {"4k2r/5r2/8/8/8/8/8/4K3 b k - 0 1", "e8g8", 8, ".....TR."},
        {"1nbqk2r/1pppbppp/4pn1r/p7/P7/4PN1R/1PPPBPPP/1NBQK2R w Kk - 2 7", "e1g1\ne8g8", 1, ".cfd.tr."},
        {"1nbqk2r/1pppbppp/4pn1r/p7/P7/4PN1R/1PPPBPPP/1NBQK2R w Kk - 2 7", "e1g1\ne8g8", 8, ".CFD.TR."},
    };
    for (const Case &c : cases) {
        const std::string out = talk(std::string(XBOARD) + "setboard " + c.fen + "\n" + c.moves + "\nprint\n");
        EXPECT_EQ(out.find("Illegal"), std::string::npos) << c.fen << "\n" << out;
        EXPECT_EQ(rankLine(out, c.rank), c.line) << c.fen << "\n" << out;
    }
}

TEST_F(SetupDialogue, RefusedPositionLineLeavesNoPositionToSearch) {
    const std::string out = talk(
        "uci\n"
        // the second e2e4 is Black's and not legal: g8f6 must not be played for the wrong side
        "position startpos moves e2e4 e2e4 g8f6\ngo depth 4\nisready\n"
        "position fen 8/8/8/8/8/8/8/8 w - - 0 1\ngo depth 1\nisready\n"
        "position fen 4k3/8/8/8/8/8/8/4R1K1 w - - 0 1\ngo depth 1\nisready\n"
        "position startpos moves e2e4 e7e9\ngo depth 1\nisready\n"
        // a valid line searches again
        "position startpos moves e2e4\ngo depth 3\n");
    const size_t uciok = out.find("uciok\n");
    ASSERT_NE(uciok, std::string::npos) << out;
    std::string replies;
    for (size_t at = uciok + 6; at < out.size();) {
        size_t end = out.find('\n', at);
        std::string line = out.substr(at, end - at);
        if (line.rfind("info string", 0) == 0 || line.rfind("bestmove", 0) == 0 || line == "readyok")
            replies += line + "\n";
        at = end + 1;
    }
    EXPECT_EQ(replies.substr(0, replies.rfind("bestmove ")),
              "info string position refused: move e2e4 is not legal in its position\nbestmove 0000\nreadyok\n"
              "info string position refused: fen 8/8/8/8/8/8/8/8 w - - 0 1 is not a legal position\n"
              "bestmove 0000\nreadyok\n"
              "info string position refused: fen 4k3/8/8/8/8/8/8/4R1K1 w - - 0 1 is not a legal position\n"
              "bestmove 0000\nreadyok\n"
              "info string position refused: move e7e9 is not a move\nbestmove 0000\nreadyok\n")
        << out;
    // Black answers 1. e4
    const std::string last = replies.substr(replies.rfind("bestmove "));
    ASSERT_GE(last.size(), 13u) << out;
    EXPECT_TRUE(last[10] == '7' || last[10] == '8') << out;
}

TEST_F(SetupDialogue, SetUpStartsANewRepetitionRecord) {
    const std::string knights = "g1f3\ng8f6\nf3g1\nf6g8\ng1f3\ng8f6\nf3g1\nf6g8\n";
    // without a set-up the eighth knight move brings the start position back a third time, which the
    // engine claims when it is to move
    EXPECT_NE(talk(XBOARD + knights + "go\n").find("{Triple repetition}"), std::string::npos);
    const char *setups[] = {
        "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n",
        "edit\n.\n",
    };
    for (const char *setup : setups) {
        const std::string out = talk(XBOARD + knights + setup + "g1f3\ng8f6\nf3g1\nprint\ngo\n");
        EXPECT_EQ(out.find("1/2-1/2"), std::string::npos) << setup << out;
        EXPECT_EQ(rankLine(out.substr(0, out.find("move ")), 1), "tcfdrfct") << setup << out;
    }
}

TEST_F(SetupDialogue, GameFilesCastleWithZeros) {
    dir.write("game.pgn", "[Event \"zeros\"]\n1. e2e4 e7e5 2. g1f3 b8c6 3. f1c4 g8f6 4. 0-0 f8c5 5. d2d3 0-0\n");
    const std::string out = talk(std::string(XBOARD) + "partie " + dir.file("game.pgn") + "\nprint\n");
    EXPECT_EQ(rankLine(out, 1), "tcfd.tr.") << out;
    EXPECT_EQ(rankLine(out, 8), "T.FD.TR.") << out;
}

TEST_F(SetupDialogue, UnreadableGameFileLeavesTheGame) {
    // a directory opens for reading but cannot be read
    const std::string out = talk(std::string(XBOARD) + "e2e4\npartie " + dir.path() + "\nprint\n");
    EXPECT_EQ(rankLine(out, 4), "....p...") << out;
    // as a start-up file it is a failure
    EngineRun run = runEngine("quit\n", dir.path(), {"-f", dir.path()}, dir.copyEngine());
    EXPECT_NE(run.status, 0) << run.out;
}

}  // namespace
