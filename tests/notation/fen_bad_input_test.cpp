// FEN texts and position files that are cut short, malformed or far too long.
#include <string>
#include <vector>

#include "bad_input_checks.h"
#include "guarded_text.h"
#include "notation_fixture.h"

namespace {

const char *const WHOLE_FENS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
    "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1",
    "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
    // as a game file's tag hands it over
    " \"4k3/8/8/8/8/8/8/4K2R w K - 0 1\"]",
};

// The reader may accept or refuse a cut text, but it must stop at the text's end (the guard page
// behind it crashes a read past the end), and what it accepts must be a sound board.
TEST_F(NotationTest, FenCutAtEveryLengthIsReadWithinItsText) {
    for (const char *whole : WHOLE_FENS) {
        const std::string fen = whole;
        for (size_t length = 0; length <= fen.size(); ++length) {
            newGame(g);
            refreshLegalMoves(g);
            const GameSnapshot before(g);
            GuardedText text(fen.substr(0, length));
            const int result = readFen(g, text.get());
            const std::string cut = fen.substr(0, length);
            if (result == -2) {
                EXPECT_TRUE(GameSnapshot(g) == before) << cut;
            } else {
                EXPECT_TRUE(result == 0 || result == 0x8000) << cut << " gives " << result;
                EXPECT_TRUE(boardHoldsTogether(g)) << cut;
            }
        }
    }
}

TEST_F(NotationTest, MalformedFensGiveASoundBoardOrARefusal) {
    std::string everyByte;
    for (int c = 1; c < 256; ++c) everyByte += static_cast<char>(c);
    const std::vector<std::string> texts = {
        // digits that run the file far past h, alone and between pieces
        "9999999999K/k",
        "K9k9",
        "K7k",
        "k8K",
        "8K/k",
        "0000K/k",
        "K/k/",
        // pieces of every letter and case, and bytes outside ASCII
        "KkQqRrBbNnPpXx/8 w",
        "\xff\xfeK\x80/k\xe9 w",
        everyByte,
        // fields that stop right after their first character, or hold nonsense
        "K7/8/8/8/8/8/8/7k w K",
        "K7/8/8/8/8/8/8/7k w KQkq e",
        "K7/8/8/8/8/8/8/7k w - z9 x y",
        "K7/8/8/8/8/8/8/7k \t\t",
        "K7/8/8/8/8/8/8/7k w - - -5 -99999999999999999999",
    };
    for (const std::string &fen : texts) {
        newGame(g);
        refreshLegalMoves(g);
        const GameSnapshot before(g);
        GuardedText text(fen);
        const int result = readFen(g, text.get());
        if (result == -2) {
            EXPECT_TRUE(GameSnapshot(g) == before) << shown(fen);
        } else {
            EXPECT_TRUE(result == 0 || result == 0x8000) << shown(fen) << " gives " << result;
            EXPECT_TRUE(boardHoldsTogether(g)) << shown(fen);
        }
    }
}

TEST_F(NotationTest, OversizedFens) {
    struct Case {
        std::string fen;
        int result;
    };
    const Case cases[] = {
        // more pawns than any slot can take
        {"4k3/" + std::string(200000, 'p') + " w", -2},
        // ranks beyond the eighth refuse the board
        {"4k3/8/8/8/8/8/8/4K3/" + std::string(300000, 'K') + " w", -2},
        {"8/8/8/8/8/8/8/8/" + std::string(100000, 'k') + "K w", -2},
        // everything after the board is read over, however long
        {"4k3/8/8/8/8/8/8/4K3 w " + std::string(500000, 'K') + " " + std::string(100000, '9'), 0},
        {std::string(100000, ' ') + "4k3/8/8/8/8/8/8/4K3" + std::string(100000, '\t') + "b", 0},
    };
    for (const Case &c : cases) {
        GuardedText text(c.fen);
        EXPECT_EQ(readFen(g, text.get()), c.result) << shown(c.fen);
        EXPECT_TRUE(boardHoldsTogether(g)) << shown(c.fen);
    }
    EXPECT_EQ(g.sideToMove, BLACK);
}

// A position file cut after every byte: whatever comes of it, a refusal leaves the game as it was
// and an accepted file a sound board.
TEST_F(NotationTest, PositionFileCutAtEveryLength) {
    const std::string whole = "b\nre1\nth1\nta1\npe2\ndd1\nn\nre8\npd7\ncb8\nfc8\nb\n";
    play({"e2e4"});
    for (size_t length = 0; length <= whole.size(); ++length) {
        const GameSnapshot before(g);
        const std::string text = whole.substr(0, length);
        const int result = readPositionFile(g, writeBytes(writeTemp(""), text).c_str());
        if (result == -2) {
            EXPECT_TRUE(GameSnapshot(g) == before) << shown(text);
        } else {
            EXPECT_EQ(result, 0) << shown(text);
            EXPECT_TRUE(boardHoldsTogether(g)) << shown(text);
        }
    }
}

TEST_F(NotationTest, MalformedAndOversizedPositionFiles) {
    std::string everyByte;
    for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
    std::string manyLines = "b\nre1\nn\nre8\n";
    for (int i = 0; i < 100000; ++i) manyLines += i % 2 ? "pa2\n" : "b\n";
    struct Case {
        std::string text;
        int result;
    };
    const Case cases[] = {
        // squares off the board, or cut after the file letter
        {"b\nre1\nn\nre8\nr`1\n", -2},
        {"b\nre1\nn\nre8\nri1\n", -2},
        {"b\nre1\nn\nre8\nda0\n", -2},
        {"b\nre1\nn\nre8\nda9\n", -2},
        {"b\nre1\nn\nre8\nta", -2},
        {"b\nre1\nn\nre8\nc\r\n", -2},
        // DOS line ends, no line end at all, and a NUL inside a line
        {"b\r\nre1\r\nn\r\nre8\r\n", 0},
        {"b\nre1\nn\nre8", 0},
        {std::string("b\nre1\nn\nre8\nx\0pa2\n", 19), 0},
        // a piece line repeated a hundred thousand times replaces the same piece
        {manyLines, 0},
        // lines far longer than a line of the format
        {"b\nre1\n;" + std::string(100000, 'x') + "\nn\nre8\n", 0},
        {"b\nre1\nn\nre8\n" + std::string(70000, '\n'), 0},
    };
    for (const Case &c : cases) {
        const GameSnapshot before(g);
        const int result = readPositionFile(g, writeBytes(writeTemp(""), c.text).c_str());
        EXPECT_EQ(result, c.result) << shown(c.text);
        if (result == -2)
            EXPECT_TRUE(GameSnapshot(g) == before) << shown(c.text);
        else
            EXPECT_TRUE(boardHoldsTogether(g)) << shown(c.text);
    }
    const int result = readPositionFile(g, writeBytes(writeTemp(""), everyByte).c_str());
    EXPECT_TRUE(result == 0 || result == -2);
    EXPECT_TRUE(boardHoldsTogether(g));
}

}  // namespace
