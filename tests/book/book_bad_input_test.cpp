// The engine with a broken book beside it: moves the position does not allow, counts past every
// weight, files that are cut, empty, of stray bytes or no file at all. Whatever the book holds,
// the engine answers with a legal move.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "../frontend/engine_process.h"
#include "board/game.h"
#include "book/book_record.h"
#include "notation/move_text.h"

namespace {

const char *AfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b KQkq -";

std::string record(const std::string &key, const std::vector<BookEntry> &entries) {
    BookRecord r{};
    key.copy(r.key, key.size());
    for (size_t i = 0; i < entries.size() && i < BOOK_ENTRY_COUNT; ++i) r.entries[i] = entries[i];
    unsigned char bytes[BOOK_RECORD_SIZE];
    encodeBookRecord(r, bytes);
    return std::string(reinterpret_cast<char *>(bytes), sizeof bytes);
}

uint16_t moveCode(const char *from, const char *to, int kind = 0) {
    const int fromSquare = (from[1] - '1') * 8 + (from[0] - 'a'), toSquare = (to[1] - '1') * 8 + (to[0] - 'a');
    return static_cast<uint16_t>(fromSquare | toSquare << 6 | kind);
}

// The reply to 1.e4 of an engine with the given book beside it, "" when none came.
std::string replyToE4(const ScratchDir &dir, const std::string &binary) {
    EngineProcess engine(binary, dir.path());
    engine.send("xboard\nprotover 2\nnew\nst 1\ne2e4");
    const bool moved = engine.waitFor("move ", 30000);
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
    char e4[] = "e2e4";
    playMove(g, parseMoveText(e4, WHITE));
    std::string text = reply;
    const Move move = text.empty() ? 0 : parseMoveText(text.data(), BLACK);
    const bool legal = move != 0 && playMove(g, move) >= MOVE_OK;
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
    const std::string afterE4Record = record(AfterE4, {{10, 10, moveCode("g8", "h6")}});
    struct Case {
        const char *what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        // moves the position does not have: White's move, a square pair no piece can play,
        // kind bits of a promotion, every bit set
        {"moves that are not legal",
         record(AfterE4, {{1, 2, moveCode("e2", "e4")}, {1, 2, moveCode("a8", "h1")}, {1, 2, moveCode("g8", "h6", 0x4000)},
                          {1, 2, 0xFFFF}, {1, 2, 0x7FFF}})},
        // counts beyond every weight: the draw must stay within its table
        {"counts past every weight",
         record(AfterE4, {{1, 65535, moveCode("g8", "h6")}, {1, 65535, moveCode("b8", "c6")}, {1, 65535, moveCode("g8", "f6")},
                          {1, 65535, moveCode("e7", "e5")}, {1, 65535, moveCode("c7", "c5")}})},
        {"a record without moves", record(AfterE4, {})},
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
