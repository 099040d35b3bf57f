// The book tool run as a program: books built from PGN fixtures and from a small Polyglot book,
// compared byte for byte, and the probe listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_tool_run.h"
#include "support/data_files.h"

namespace {

using namespace booktool;

struct Entry {
    unsigned games, halfPoints, move;
};

// One record as the file holds it: the key, zeros to byte 70, then little-endian entries.
Bytes record(const std::string &key, std::vector<Entry> entries) {
    Bytes bytes(100, '\0');
    bytes.replace(0, key.size(), key);
    for (size_t i = 0; i < entries.size(); ++i) {
        unsigned words[3] = {entries[i].games, entries[i].halfPoints, entries[i].move};
        for (int w = 0; w < 3; ++w) {
            bytes[70 + 6 * i + 2 * w] = static_cast<char>(words[w] & 0xFF);
            bytes[70 + 6 * i + 2 * w + 1] = static_cast<char>(words[w] >> 8);
        }
    }
    return bytes;
}

const std::string Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq -";
const std::string AfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b KQkq -";
const std::string AfterE4E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR/ w KQkq -";
const std::string AfterE4C5 = "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR/ w KQkq -";
const std::string AfterE4D5 = "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR/ w KQkq -";
const std::string AfterD4 = "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR/ b KQkq -";
const std::string AfterE4E5Nf3 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R/ b KQkq -";

enum : unsigned {
    E2E4 = 1804,
    D2D4 = 1739,
    E7E5 = 2356,
    C7C5 = 2226,
    D7D5 = 2291,
    G8F6 = 2942,
    G1F3 = 1350,
    B8C6 = 2745,
    E4E5 = 2332
};

}  // namespace

TEST(BookTool, BuildWritesTheExpectedRecords) {
    ScratchDir dir;
    ToolRun run =
        runBook("build " + dir.file("out.bo2") + " " + dataFile("book-games.pgn") + " --max-ply 3 --min-games 1");
    ASSERT_EQ(run.status, 0) << run.err;
    // Half points are the mover's: 1-0 gives White 2, Black 0. The set-up game, the game without a
    // result and the game with an impossible move count nothing.
    Bytes expected = record(Start, {{3, 3, E2E4}, {2, 2, D2D4}}) + record(AfterE4, {{2, 2, E7E5}, {1, 1, C7C5}}) +
                     record(AfterE4E5, {{2, 2, G1F3}}) +
                     record(AfterD4, {{1, 2, G8F6}, {1, 0, D7D5}}) +  // equal games: the higher score first
                     record(AfterE4C5, {{1, 1, G1F3}});
    EXPECT_EQ(dir.read("out.bo2"), expected);
    EXPECT_NE(run.out.find("games read: 8\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("games skipped: 3 (set-up position 1, no result 1, illegal or unreadable move 1)"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("positions written: 5"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("game 5 (Bad - Move)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"Qh9\""), std::string::npos) << run.err;
}

TEST(BookTool, BuildKeepsOnlyMovesPlayedOftenEnough) {
    ScratchDir dir;
    ToolRun run = runBook("build " + dir.file("out.bo2") + " " + dataFile("book-games.pgn"));
    ASSERT_EQ(run.status, 0) << run.err;
    // Positions with equally many games come in key order.
    Bytes expected = record(Start, {{3, 3, E2E4}, {2, 2, D2D4}}) + record(AfterE4, {{2, 2, E7E5}}) +
                     record(AfterE4E5Nf3, {{2, 2, B8C6}}) + record(AfterE4E5, {{2, 2, G1F3}});
    EXPECT_EQ(dir.read("out.bo2"), expected);
}

TEST(BookTool, BuildReadsEveryFormOfMoveText) {
    ScratchDir dir;
    ToolRun run =
        runBook("build " + dir.file("san.bo2") + " " + dataFile("book-san.pgn") + " --max-ply 100 --min-games 1");
    ASSERT_EQ(run.status, 0) << run.err;
    // Only the game whose "Nd2" two knights could play is skipped.
    EXPECT_NE(run.out.find("games skipped: 1 (set-up position 0, no result 0, illegal or unreadable move 1)"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.err.find("game 3 (Five - Six)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"Nd2\""), std::string::npos) << run.err;

    struct Case {
        const char *moves, *bookMove;
    };
    const Case cases[] = {
        {"e2e4 a7a6 e4e5 d7d5", "e5d6 "},  // exd6 e.p.
        {"e2e4 a7a6 e4e5 d7d5 e5d6 c7d6 h2h4 g7g5 h4g5 g8f6 g5f6 h7h5 f6e7 h5h4", "e7f8N "},
        {"e2e4 a7a6 e4e5 d7d5 e5d6 c7d6 h2h4 g7g5 h4g5 g8f6 g5f6 h7h5 f6e7 h5h4 e7f8n e8f8 g1f3 h4h3 f3e5 h3g2 "
         "e5d3",
         "g2h1Q "},
        {"g1f3 d7d5 d2d4 g8f6", "b1d2 "},
        {"g1f3 d7d5 d2d4 g8f6 b1d2 c8f5 e2e3 e7e6 f1e2", "b8d7 "},
        {"g1f3 d7d5 d2d4 g8f6 b1d2 c8f5 e2e3 e7e6 f1e2 b8d7", "e1g1 "},
        {"g1f3 d7d5 d2d4 g8f6 b1d2 c8f5 e2e3 e7e6 f1e2 b8d7 e1g1 f8d6 c2c4 c7c6 b2b3 d8e7 c1b2", "e8c8 "},
        {"g1f3 d7d5 d2d4 g8f6 b1d2 c8f5 e2e3 e7e6 f1e2 b8d7 e1g1 f8d6 c2c4 c7c6 b2b3 d8e7 c1b2 e8c8 f1e1", "h8e8 "},
        {"g1f3 a7a6 f3d4 a6a5 d2d3 a5a4 b1d2 h7h6", "d2f3 "},  // N2f3+
    };
    for (const Case &c : cases) {
        ToolRun probe = runBook("probe " + dir.file("san.bo2") + " startpos moves " + c.moves);
        ASSERT_EQ(probe.status, 0) << probe.err;
        EXPECT_NE(probe.out.find(std::string("\n") + c.bookMove), std::string::npos) << c.moves << "\n" << probe.out;
    }
}

TEST(BookTool, BuildScalesLargeCountsKeepingTheScore) {
    ScratchDir dir;
    std::string games = "1. Nf3 1/2-1/2\n";
    for (int i = 0; i < 33000; ++i) games += "1. Nf3 1-0\n";
    dir.write("many.pgn", games);
    ToolRun run = runBook("build " + dir.file("out.bo2") + " " + dir.file("many.pgn") + " --max-ply 1");
    ASSERT_EQ(run.status, 0) << run.err;
    // 33,001 games and 66,001 half points do not fit: brought down to 32,767 and 65,533, the same score.
    EXPECT_EQ(dir.read("out.bo2"), record(Start, {{32767, 65533, G1F3}}));
    EXPECT_NE(run.err.find("30000 games read"), std::string::npos) << run.err;
}

TEST(BookTool, BuildCountsAGameOncePerPositionAndMove) {
    ScratchDir dir;
    dir.write("back.pgn", "1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Nc3 1-0\n");
    ToolRun run = runBook("build " + dir.file("out.bo2") + " " + dir.file("back.pgn") + " --min-games 1");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string AfterNf3Nf6 = "rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R/ w KQkq -";
    // The start position was left twice by g1-f3: one game. After 1.Nf3 Nf6 two different moves.
    ToolRun probe = runBook("probe " + dir.file("out.bo2") + " startpos");
    EXPECT_NE(probe.out.find("\ng1f3         1           2  100.0%"), std::string::npos) << probe.out;
    probe = runBook("probe " + dir.file("out.bo2") + " startpos moves g1f3 g8f6");
    EXPECT_EQ(probe.out, "position: " + AfterNf3Nf6 +
                             "\n"
                             "move     games  halfPoints   score  weight\n"
                             "f3g1         1           2  100.0%   11/22\n"
                             "b1c3         1           2  100.0%   11/22\n");
}

TEST(BookTool, ProbeListsTheRecord) {
    ScratchDir dir;
    ASSERT_EQ(runBook("build " + dir.file("out.bo2") + " " + dataFile("book-games.pgn") + " --max-ply 3 --min-games 1")
                  .status,
              0);
    ToolRun probe = runBook("probe " + dir.file("out.bo2") + " startpos moves d2d4");
    ASSERT_EQ(probe.status, 0) << probe.err;
    EXPECT_EQ(probe.out, "position: " + AfterD4 +
                             "\n"
                             "move     games  halfPoints   score  weight\n"
                             "g8f6         1           2  100.0%   11/12\n"
                             "d7d5         1           0    0.0%    1/12\n");

    probe = runBook("probe " + dir.file("out.bo2") + " rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    ASSERT_EQ(probe.status, 0) << probe.err;
    EXPECT_NE(probe.out.find("e2e4         3           3   50.0%    6/12\n"), std::string::npos) << probe.out;
    EXPECT_NE(probe.out.find("60:40"), std::string::npos) << probe.out;

    probe = runBook("probe " + dir.file("out.bo2") + " startpos moves g1f3");
    EXPECT_EQ(probe.out, "position: rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R/ b KQkq -\nnot in the book\n");

    EXPECT_EQ(runBook("probe " + dir.file("out.bo2") + " startpos moves e2e5").status, 1);
    EXPECT_EQ(runBook("probe " + dir.file("missing.bo2")).status, 1);
}

TEST(BookTool, FromPolyglotWalksTheBookFromTheStart) {
    ScratchDir dir;
    // Out of key order on purpose; g1f3 has weight 0 (never played) but still leads on.
    dir.write("tiny.bin", polyglotEntry(E4Key, 51, 35, 7) + polyglotEntry(StartKey, 12, 28, 10) +
                              polyglotEntry(StartKey, 11, 27, 5) + polyglotEntry(StartKey, 6, 21, 0) +
                              polyglotEntry(E4Key, 52, 36, 7) + polyglotEntry(E4D5Key, 28, 36, 3));
    ToolRun run = runBook("from-polyglot " + dir.file("out.bo2") + " " + dir.file("tiny.bin"));
    ASSERT_EQ(run.status, 0) << run.err;
    // 10:5 at the start is 10 and 5 draw slots, 7:7 and a lone move 11 each. Games are the weight,
    // at least 20, and the half points put the score in the middle of the slot count's tenth (95%
    // for 10 slots, 45% for 5, 100% for 11). Equally many games: the positions in key order.
    Bytes expected = record(AfterE4, {{20, 40, D7D5}, {20, 40, E7E5}}) +
                     record(Start, {{20, 38, E2E4}, {20, 18, D2D4}}) + record(AfterE4D5, {{20, 40, E4E5}});
    EXPECT_EQ(dir.read("out.bo2"), expected);

    run = runBook("from-polyglot " + dir.file("out.bo2") + " " + dir.file("tiny.bin") + " --max-ply 1");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.read("out.bo2"), record(Start, {{20, 38, E2E4}, {20, 18, D2D4}}));

    EXPECT_EQ(runBook("from-polyglot " + dir.file("out.bo2") + " " + dir.file("none.bin")).status, 1);
}
