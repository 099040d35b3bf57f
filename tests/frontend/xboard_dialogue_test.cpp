// xboard dialogues driven through the real engine binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialogue.h"

namespace {

// Holds the engine to its xboard answers word for word. Each test hands a script of
// newline-separated commands to the inherited talk and checks the returned text, mostly as a
// whole, so a stray line fails as surely as a missing one and silence is asserted too. Positions
// are checked through print, whose diagrams put rank 8 on top, Black in capitals and White in
// small letters, with T for rook, C knight, F bishop, D queen and R king. Scripts send go only
// where the game is already drawn, so no searched move enters the expected text.
class XboardDialogue : public Dialogue {};

// The comparison covers the whole output: the accepted and rejected lines must stay silent, and a
// new option or changed default has to be entered here in its place between done=0 and done=1.
TEST_F(XboardDialogue, HandshakeAnswersWithTheFeatureLines) {
    EXPECT_EQ(talk("xboard\nprotover 2\naccepted ping\nrejected RESIGN\nrejected USE_BOOK\nquit\n"),
              "feature done=0\n"
              "feature myname=\"Torvane 2.1b\"    name=1 ping=1 analyze=1 setboard=1 memory=1 egt=\"nalimov,gaviota\" "
              "sigint=0 sigterm=0 colors=0 smp=1 variants=\"normal,fischerandom\" RESIGN=1 USE_BOOK=1\n"
              "feature option=\"RESIGN -check 1\"\n"
              "feature option=\"USE_BOOK -check 1\"\n"
              "feature option=\"Resign Threshold -spin 12 1 80\"\n"
              "feature option=\"Draw Value -spin 0 -8000 8000\"\n"
              "feature option=\"WeightsFile -string \"\n"
              "feature option=\"UCI_LimitStrength -check 0\"\n"
              "feature option=\"UCI_Elo -spin 1500 1000 2000\"\n"
              "feature option=\"Skill Level -spin 20 0 20\"\n"
              "feature option=\"Skill Seed -spin 0 0 2147483647\"\n"
              "feature done=1\n");
}

// One option line may carry several settings, as the second does. A value of 5 is advertised as 1,
// since a check shows only 0 or 1.
TEST_F(XboardDialogue, OptionsChangeTheAdvertisedChecks) {
    std::string out = talk("option RESIGN=5\nprotover 2\noption USE_BOOK=0 RESIGN=0\nprotover 2\n");
    EXPECT_NE(out.find("RESIGN -check 1\"\nfeature option=\"USE_BOOK -check 1\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("RESIGN -check 0\"\nfeature option=\"USE_BOOK -check 0\"\n"), std::string::npos) << out;
}

TEST_F(XboardDialogue, PingRepeatsItsArgument) {
    std::string longArgument(5000, 'x');
    EXPECT_EQ(talk("ping 7\nping\nping " + longArgument + "\n"), "pong 7\npong\npong " + std::string(5000, 'X') + "\n");
}

// The ping behind quit guards the end of the script: were quit ignored, "pong 1" would appear.
TEST_F(XboardDialogue, CommandsWithoutAReplyPrintNothing) {
    EXPECT_EQ(talk("new\nwhite\nblack\nname Somebody\nreset\naccepted done\npost\nnopost\nhard\neasy\n"
                   "time 6000\notim 6000\nlevel 40 5 0\nst 5\nsd 4\nforce\nmemory 1\n"
                   "egtpath syzygy /tmp/tb\negtpath nalimov\negtpath\nresult 1-0 {White wins}\nquit\nping 1\n"),
              "");
}

// An empty line counts as an unknown command, and so does e2e9: it names no square on the board,
// so it is not even reported as an illegal move.
TEST_F(XboardDialogue, UnknownCommandsAreEchoedAsReceived) {
    EXPECT_EQ(talk("hello world\nprotover 1\n\nisready\nstop\nposition startpos\nNf3\ne2e9\n"),
              "Error (unknown command): hello world\n"
              "Error (unknown command): protover 1\n"
              "Error (unknown command): \n"
              "Error (unknown command): isready\n"
              "Error (unknown command): stop\n"
              "Error (unknown command): position startpos\n"
              "Error (unknown command): Nf3\n"
              "Error (unknown command): e2e9\n");
}

// All three fields are needed. The two accepted lines show that the base time may be
// minutes:seconds and the increment a fraction.
TEST_F(XboardDialogue, LevelWithoutNumbersIsRefused) {
    EXPECT_EQ(talk("level\nlevel 40\nlevel 40 0:30 0\nlevel 0 1 0.5\n"),
              "Error (command not legal): level\nError (command not legal): level 40\n");
}

TEST_F(XboardDialogue, ForceModeMovesArePlayedWithoutReply) {
    EXPECT_EQ(talk("new\nforce\ne2e4\nE7E5\ng1f3\nprint\n"),
              "TCFDRFCT\nPPPP.PPP\n........\n....P...\n....p...\n.....c..\npppp.ppp\ntcfdrf.t\n");
}

// The refusal of e7e5 shows that White is still to move after the refused e2e5. A pawn reaching
// the last rank without a piece letter gets its own message, and d1 is empty in the set-up.
TEST_F(XboardDialogue, IllegalMovesAreReportedAndChangeNothing) {
    EXPECT_EQ(talk("new\nforce\ne2e5\ne7e5\nsetboard k7/4P3/8/8/8/8/8/4K3 w - - 0 1\ne7e8\nd1d2\nprint\n"),
              "Illegal move: e2e5\n"
              "Illegal move: e7e5\n"
              "Illegal move (promote?): e7e8\n"
              "Illegal move: d1d2\n"
              "R.......\n....p...\n........\n........\n........\n........\n........\n....r...\n");
}

// The expected diagrams fix what remove does with a single ply left: it prints the error, yet that
// ply is taken back and the start position stands again.
TEST_F(XboardDialogue, UndoAndRemoveTakeMovesBack) {
    EXPECT_EQ(talk("new\nundo\nforce\ne2e4\ne7e5\nundo\nremove\nprint\n"
                   "e2e4\nremove\nprint\n"),
              std::string("Error (command not legal now): undo\n") + "Error (command not legal now): remove\n" +
                  START_DIAGRAM + "Error (command not legal now): remove\n" + START_DIAGRAM);
}

// Only the command word ignores case; in the FEN, case is the colour of a piece. The last set-up
// is refused because the rook on e1 checks Black's king with White to move.
TEST_F(XboardDialogue, SetboardKeepsTheCaseOfItsFen) {
    EXPECT_EQ(talk("SeTbOaRd 4k3/8/8/8/8/8/8/R3K3 b Q - 0 1\nprint\nsetboard 8/8/8/8/8/8/8/8 w - - 0 1\nprint\n"
                   "setboard 4k3/8/8/8/8/8/8/4R1K1 w - - 0 1\n"),
              "....R...\n........\n........\n........\n........\n........\n........\nt...r...\n"
              "tellusererror Illegal position: 8/8/8/8/8/8/8/8 w - - 0 1\n"
              "....R...\n........\n........\n........\n........\n........\n........\nt...r...\n"
              "tellusererror Illegal position: 4k3/8/8/8/8/8/8/4R1K1 w - - 0 1\n");
}

// In edit mode "#" clears the board, "c" switches from White's pieces to Black's, and "." leaves
// the mode.
TEST_F(XboardDialogue, EditPlacesPiecesOfBothColours) {
    EXPECT_EQ(talk("new\nedit\n#\nKE1\nc\nKE8\nPE7\n.\nprint\n"),
              "....R...\n....P...\n........\n........\n........\n........\n........\n....r...\n");
}

TEST_F(XboardDialogue, PartieLoadsAGameFileWhoseNameKeepsItsCase) {
    dir.write("Games.txt", "1. e2e4 e7e5\n2. g1f3 b8c6\n");
    EXPECT_EQ(talk("partie Games.txt\nprint\n"),
              "T.FDRFCT\nPPPP.PPP\n..C.....\n....P...\n....p...\n.....c..\npppp.ppp\ntcfdrf.t\n");
}

// The path keeps its capitals and its blank. Searching for the second path from the first one's
// place also checks their order.
TEST_F(XboardDialogue, EgtpathReinitialisesTheTablebasesWithItsPath) {
    std::string out = talk("egtpath NALIMOV /tmp/Some Dir\negtpath nalimovx /x\n");
    size_t first = out.find("TbPath=</tmp/Some Dir>\nInitTb=0\n");
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find("TbPath=</x>\nInitTb=0\n", first), std::string::npos) << out;
}

// The last field is the entire expected output, so a case may hold more than the result line, as
// the stalemate does.
struct ResultCase {
    const char *name;
    std::string script;
    const char *line;
};

TEST_F(XboardDialogue, GameEndsPrintTheirResultLines) {
    // In the repetition case the position after g1f3 arises at plies 1, 5 and 9.
    const ResultCase cases[] = {
        {"fool's mate", "new\nforce\nf2f3\ne7e5\ng2g4\nd8h4\n", "0-1 {Black mates}\n"},
        {"scholar's mate", "new\nforce\ne2e4\ne7e5\nf1c4\nb8c6\nd1h5\ng8f6\nh5f7\n", "1-0 {White mates}\n"},
        {"stalemate", "setboard k7/8/1Q6/8/8/8/8/4K3 w - - 0 1\nforce\nb6c7\nc7b6\n",
         "1/2-1/2 {Stalemate}\nIllegal move: c7b6\n"},
        // claimed once the engine is to move
        {"repetition", "new\nforce\ng1f3\ng8f6\nf3g1\nf6g8\ng1f3\ng8f6\nf3g1\nf6g8\ng1f3\ngo\n",
         "1/2-1/2 {Triple repetition}\n"},
        {"material", "setboard 8/8/8/8/8/8/3q4/4K2k w - - 0 1\nforce\ne1d2\n", "1/2-1/2 {Insufficient material}\n"},
    };
    for (const ResultCase &c : cases) EXPECT_EQ(talk(c.script), c.line) << c.name;
}

// Kings and rooks walk their first two ranks behind a locked pawn chain, so no position repeats
// and no move is irreversible: the hundredth such ply ends the game by the fifty-move rule.
std::string fiftyReversibleMoves() {
    std::string script = "setboard k7/r7/8/pppppppp/PPPPPPPP/8/R7/K7 w - - 0 1\nforce\n";
    // Builds one side's 50 moves. The rook crosses its rank in seven moves, then the king steps
    // one file and the rook turns back: eight moves a cycle. Six cycles make 48 moves and bring
    // the king to the g-file, and two rook moves complete the 50, so the king never runs off the
    // board.
    auto walk = [](char kingRank, char rookRank) {
        std::vector<std::string> moves;
        int king = 0, rook = 0, step = 1;
        while (moves.size() < 50) {
            int next = rook + step;
            if (next < 0 || next > 7 || next == king + 0 * 0 - 100) {}
            if (next >= 0 && next <= 7) {
                // The char casts are required: braces do not allow the narrowing from int.
                moves.push_back(std::string{char('a' + rook), rookRank, char('a' + next), rookRank});
                rook = next;
            } else {
                moves.push_back(std::string{char('a' + king), kingRank, char('a' + king + 1), kingRank});
                ++king;
                // Without the turn the rook would stay at the edge and the king would take all the
                // remaining moves, past the h-file.
                step = -step;
            }
        }
        return moves;
    };
    std::vector<std::string> white = walk('1', '2'), black = walk('8', '7');
    // White's move comes first in each pair, as the FEN has White to move; 50 pairs give the
    // hundred plies.
    for (int i = 0; i < 50; ++i) script += white[i] + "\n" + black[i] + "\n";
    return script;
}

TEST_F(XboardDialogue, FiftyReversibleMovesEndInADraw) {
    EXPECT_EQ(talk(fiftyReversibleMoves() + "go\n"), "1/2-1/2 {50 moves rule}\n");
}

// The last command counts even without a closing newline: "ping 3" is still answered.
TEST_F(XboardDialogue, QuitEndsAtOnceAndEndOfInputEndsLikeQuit) {
    EXPECT_EQ(talk("ping 1\nquit\nping 2\n"), "pong 1\n");
    EXPECT_EQ(talk("ping 3"), "pong 3\n");
}

}  // namespace
