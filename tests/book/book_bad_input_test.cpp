// The engine with a broken book beside it: moves the position does not allow, counts past every
// weight, files that are cut, empty, of stray bytes or no file at all. Whatever the book holds,
// the engine answers with a legal move.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "board/game.h"
#include "support/book_files.h"
#include "support/chess_terms.h"
#include "support/coordinate_moves.h"
#include "support/engine_process.h"

namespace {

const char *AfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b KQkq -";

uint16_t moveCode(const char *from, const char *to, int kind = 0) {
    return static_cast<uint16_t>(makeMove(sq(from), sq(to), kind).code());
}

// The reply to 1.e4 of an engine with the given book beside it, "" when none came.
std::string replyToE4(const ScratchDir &dir, const std::string &binary) {
    EngineProcess engine(binary, dir.path());
    engine.send("xboard\nprotover 2\nnew\nst 1\ne2e4");
    const bool moved = engine.waitFor("move ", WAIT_MS);
    engine.send("quit");
    EXPECT_EQ(engine.finish(30000), 0) << engine.output();
    if (!moved) return "";
    const std::string &out = engine.output();
    const size_t at = out.find("move ");
    return out.substr(at + 5, out.find('\n', at) - at - 5);
}

bool legalAfterE4(const std::string &reply) {
    Game g;
    constructGame(g);
    playMove(g, moveOf("e2e4", WHITE));
    const Move move = reply.empty() ? NO_MOVE : moveOf(reply.c_str(), BLACK);
    const bool legal = move != NO_MOVE && playMove(g, move) >= MOVE_OK;
    destroyGame(g);
    return legal;
}

TEST(BookBadInput, BrokenBooksStillGiveALegalReply) {
    std::string stray;
    unsigned noise = 99;
    for (int i = 0; i < (1 << 20); ++i) {
        noise = noise * 1103515245u + 12345u;
        stray += static_cast<char>(noise >> 16);
    }
    const std::string afterE4Record = bookRecordBytes(AfterE4, {{10, 10, moveCode("g8", "h6")}});
    struct Case {
        const char *what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        // moves the position does not have: White's move, a square pair no piece can play,
        // kind bits of a promotion, every bit set
        {"moves that are not legal", bookRecordBytes(AfterE4, {{1, 2, moveCode("e2", "e4")},
                                                               {1, 2, moveCode("a8", "h1")},
                                                               {1, 2, moveCode("g8", "h6", 0x4000)},
                                                               {1, 2, 0xFFFF},
                                                               {1, 2, 0x7FFF}})},
        // counts beyond every weight: the draw must stay within its table
        {"counts past every weight", bookRecordBytes(AfterE4, {{1, 65535, moveCode("g8", "h6")},
                                                               {1, 65535, moveCode("b8", "c6")},
                                                               {1, 65535, moveCode("g8", "f6")},
                                                               {1, 65535, moveCode("e7", "e5")},
                                                               {1, 65535, moveCode("c7", "c5")}})},
        {"a record without moves", bookRecordBytes(AfterE4, {})},
        {"the record cut short", afterE4Record.substr(0, BOOK_RECORD_SIZE - 1)},
        {"an empty file", ""},
        {"a megabyte of stray bytes", stray},
        {"stray bytes, then the record", stray.substr(0, 12345) + afterE4Record},
    };
    for (const Case &c : cases) {
        ScratchDir dir;
        const std::string binary = dir.copyEngine();
        dir.write("Torvane.bo2", c.bytes);
        const std::string reply = replyToE4(dir, binary);
        EXPECT_TRUE(legalAfterE4(reply)) << c.what << ": reply \"" << reply << "\"";
    }
    // a directory where the book should be
    ScratchDir dir;
    const std::string binary = dir.copyEngine();
    ASSERT_EQ(mkdir(dir.file("Torvane.bo2").c_str(), 0755), 0);
    const std::string reply = replyToE4(dir, binary);
    EXPECT_TRUE(legalAfterE4(reply)) << "a directory: reply \"" << reply << "\"";
}

}  // namespace
