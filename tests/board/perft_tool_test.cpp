/*
 * Runs the perft command-line tool as a separate process and checks its output, error text and
 * exit status. Good input yields one line per root move, a blank line and the total; bad input
 * yields status 2 and a single error line.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/tool_run.h"

namespace {

ToolRun runPerft(const std::string &arguments) { return runTool("torvane-perft", arguments); }

// Counts newlines, so an unterminated last line would not be included.
int lineCount(const std::string &text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST(PerftTool, DividesPerRootMoveInListOrder) {
    ToolRun run = runPerft("3 startpos");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.substr(0, 20), "b1c3: 440\nb1a3: 400\n");
    EXPECT_NE(run.out.find("\ne2e4: 600\n"), std::string::npos);
    EXPECT_TRUE(run.out.ends_with("h2h4: 420\n\nNodes searched: 8902\n")) << run.out;
    // Twenty root moves, the blank line and the total.
    EXPECT_EQ(lineCount(run.out), 22);
    EXPECT_NE(run.err.find("nodes per second"), std::string::npos);

    // The moves are played through the game, so the en-passant right after d7-d5 is there.
    run = runPerft("1 startpos moves e2e4 a7a6 e4e5 d7d5");
    EXPECT_NE(run.out.find("e5d6: 1\n"), std::string::npos) << run.out;
    EXPECT_TRUE(run.out.ends_with("Nodes searched: 31\n")) << run.out;

    // Here the en-passant right comes from the FEN's f6 field, with no move played.
    run = runPerft("1 fen rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3");
    EXPECT_NE(run.out.find("e5f6: 1\n"), std::string::npos) << run.out;

    run = runPerft("1 fen 8/P6k/8/8/8/8/8/K7 w - - 0 1");
    EXPECT_EQ(run.out, "a1a2: 1\na1b1: 1\na1b2: 1\na7a8Q: 1\na7a8R: 1\na7a8B: 1\na7a8N: 1\n\nNodes searched: 7\n");
}

TEST(PerftTool, RefusesBadInputWithOneLineAndStatusTwo) {
    const char *bad[] = {
        "",
        "0",
        "13",
        "x",
        "3 startpos moves e2e5",
        "2 moves e7e5",
        "2 fen 8/8/8 w - - 0 1",
        "1 startpos moves e2e4 e7e5 e4e5",
        "2 sideways",
    };
    // Standard output must stay empty, so a caller cannot take a partial count for a result.
    for (const char *arguments : bad) {
        ToolRun run = runPerft(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        EXPECT_EQ(lineCount(run.err), 1) << arguments << ": " << run.err;
    }
    // The message has to name the move that failed, not the legal e2e4 before it.
    EXPECT_NE(runPerft("3 startpos moves e2e4 e7e4").err.find("e7e4"), std::string::npos);
}

}  // namespace
