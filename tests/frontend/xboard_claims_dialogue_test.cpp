// Result claims and set-ups as an xboard interface meets them through the real binary: a claim is
// made for the position the game stands in, once, and ends the game for the engine; a refused
// set-up names its FEN and leaves the game where it was.
#include <gtest/gtest.h>

#include <string>

#include "support/dialogue.h"

namespace {

class XboardClaimsDialogue : public Dialogue {};

const std::string KNIGHTS = "g1f3\ng8f6\nf3g1\nf6g8\ng1f3\ng8f6\nf3g1\nf6g8\n";

// An interface loading a game sends its moves in force mode: a repetition that the game went on
// past is not claimed.
TEST_F(XboardClaimsDialogue, ForceModeMovesLeaveThePastUnclaimed) {
    EXPECT_EQ(talk("xboard\nnew\nforce\nb1c3\nb8c6\nc3b1\nc6b8\nb1c3\nb8c6\nc3b1\nc6b8\nb1c3\nb8c6\n"
                   "e2e4\ne7e5\ng1f3\nping 1\n"),
              "pong 1\n");
}

// The go finds the engine to move in a threefold repetition: it claims it once and plays nothing
// (a move it searched would come out at the end of input).
TEST_F(XboardClaimsDialogue, TheEngineToMoveClaimsThePositionItStandsIn) {
    struct Case {
        const char *name;
        std::string moves;
    };
    const Case cases[] = {
        // the start position stands for the third time after the eighth ply
        {"new game", "new\nforce\n" + KNIGHTS},
        {"set-up", "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\nforce\n" + KNIGHTS},
        {"after a pawn move", "new\nforce\ne2e4\ne7e5\n" + KNIGHTS},
        // the position after g1f3 repeats a third time too: still one claim
        {"two repetitions", "new\nforce\n" + KNIGHTS + "g1f3\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(talk("xboard\n" + c.moves + "go\nping 1\ngo\n"), "1/2-1/2 {Triple repetition}\npong 1\n") << c.name;
}

// White's king can only step between h1 and g1; its own fourth move brings Black to move in the
// set-up position for the third time. After its claim the engine takes the opponent's moves but
// neither replies nor moves on a go ("?" would bring out a move it was thinking on); a take-back
// gives it the game again.
TEST_F(XboardClaimsDialogue, AfterItsOwnClaimTheEngineMovesNoMore) {
    EngineProcess engine(dir);
    engine.send("xboard\noption RESIGN=0\nsetboard k4r2/8/8/8/8/7p/7P/7K b - - 0 1\nsd 2\n");
    const char *blackMoves[] = {"a8b8", "b8a8", "a8b8", "b8a8"};
    for (const char *move : blackMoves) {
        const size_t from = engine.output().size();
        engine.send(move);
        ASSERT_TRUE(engine.waitFor("move ", 60000, from)) << engine.output();
    }
    engine.send("a8b8\n?\nping 1\ngo\n?\nping 2\n");
    ASSERT_TRUE(engine.waitFor("pong 2\n", 60000)) << engine.output();
    const size_t from = engine.output().size();
    engine.send("remove\ngo\n");
    ASSERT_TRUE(engine.waitFor("move ", 60000, from)) << engine.output();
    EXPECT_EQ(engine.finish(60000), 0);
    EXPECT_EQ(withoutStartLines(engine.output()),
              "move h1g1\nmove g1h1\nmove h1g1\nmove g1h1\n1/2-1/2 {Triple repetition}\n"
              "pong 1\npong 2\nmove g1h1\n");
}

// Black's king stands in check with White to move: refused like an empty board, and the game goes
// on from 1. e4. Each refusal names the FEN it was given (an interface that ends its analysis with
// an empty board knows its own refusal by it).
TEST_F(XboardClaimsDialogue, RefusedSetUpNamesItsFenAndLeavesThePositionToPlayFrom) {
    const std::string out = talk(
        "xboard\nnew\nforce\ne2e4\nsetboard 4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1\nsetboard 8/8/8/8/8/8/8/8 w - - 0 1\n"
        "sd 2\ngo\n?\nping 1\n");
    const std::string refusals =
        "tellusererror Illegal position: 4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1\n"
        "tellusererror Illegal position: 8/8/8/8/8/8/8/8 w - - 0 1\n";
    ASSERT_EQ(out.substr(0, refusals.size()), refusals) << out;
    const std::string reply = out.substr(refusals.size());
    // one move, Black's
    ASSERT_EQ(reply.size(), std::string("move e7e5\npong 1\n").size()) << out;
    EXPECT_EQ(reply.substr(0, 5), "move ") << out;
    EXPECT_TRUE(reply[6] == '7' || reply[6] == '8') << out;
    EXPECT_EQ(reply.substr(reply.size() - 7), "pong 1\n") << out;
}

// FENs that lack their side to move or whose board is not eight ranks of eight squares.
TEST_F(XboardClaimsDialogue, MalformedFensAreRefusedInBothProtocols) {
    const char *fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/4P2/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/4P4/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1",
    };
    for (const std::string fen : fens) {
        EXPECT_EQ(talk("xboard\nnew\nforce\nsetboard " + fen + "\nprint\n"),
                  "tellusererror Illegal position: " + fen + "\n" + START_DIAGRAM)
            << fen;
        const std::string uci = talk("uci\nposition fen " + fen + "\ngo depth 3\n");
        EXPECT_NE(uci.find("info string position refused: fen " + fen + " is not a legal position\nbestmove 0000\n"),
                  std::string::npos)
            << uci;
        EXPECT_EQ(countOf(uci, "bestmove"), 1) << uci;
    }
}

}  // namespace
