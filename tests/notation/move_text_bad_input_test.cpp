// Move texts cut short, padded out or holding bytes outside ASCII: the parser reads no further
// than the text's end and changes nothing but the case of a-z.
#include <string>

#include "bad_input_checks.h"
#include "guarded_text.h"
#include "notation/move_text.h"
#include "support/chess_terms.h"

namespace {

// The text is a plain C string, so a case cannot hold a 0 byte: the first one ends it.
struct CutCase {
    const char *text;
    Move move;
};

TEST(MoveTextBadInput, CutTextsAreReadWithinTheirEnd) {
    // Four characters complete a coordinate move, so "e7e" gives nothing while "e7e8=" already
    // gives the bare e7e8. "O-O" is complete as well, but a second "-" calls for a third O: "O-O-"
    // gives no move, not king-side castling.
    const CutCase cases[] = {
        {"", NO_MOVE},
        {"O", NO_MOVE},
        {"O-", NO_MOVE},
        {"O-O", WHITE_CASTLE_KINGSIDE},
        {"O-O-", NO_MOVE},
        {"O-O-O", WHITE_CASTLE_QUEENSIDE},
        {"0-0", WHITE_CASTLE_KINGSIDE},
        {"0-0-", NO_MOVE},
        {"0", NO_MOVE},
        {"e", NO_MOVE},
        {"e7", NO_MOVE},
        {"e7e", NO_MOVE},
        {"e7e8", mv("e7e8")},
        {"e7e8=", mv("e7e8")},
        {"e7e8=q", mv("e7e8q")},
        {"e5d6e", mv("e5d6")},
        {"e5d6ep", mv("e5d6ep")},
    };
    for (const CutCase &c : cases) {
        // The parser writes into its input, so it gets a writable copy, not the literal.
        GuardedText text(c.text);
        EXPECT_EQ(parseMoveText(text.get(), WHITE), c.move) << '"' << c.text << '"';
    }
}

TEST(MoveTextBadInput, StrayBytesAndOversizedTexts) {
    std::string everyByte;
    for (int c = 1; c < 256; ++c) everyByte += static_cast<char>(c);
    // Some literals are split after the hex escape because an escape takes in all hex digits that
    // follow it: "\xe92e4" would be read as one number.
    const CutCase cases[] = {
        {"\xe9"
         "2e4",
         NO_MOVE},
        {"e2\xe9"
         "4",
         NO_MOVE},
        {"e2e4\xe9", mv("e2e4")},
        {"\xff\xff\xff\xff\xff", NO_MOVE},
        {"e2e4\t\x7f", mv("e2e4")},
        {"h7h8=\xd1", mv("h7h8")},
    };
    for (const CutCase &c : cases) {
        GuardedText text(c.text);
        EXPECT_EQ(parseMoveText(text.get(), WHITE), c.move) << shown(c.text);
        // only a-z change
        std::string expected = c.text;
        // Spelled out for ASCII alone, so that bytes such as 0xE9 must come back unchanged.
        for (char &ch : expected)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        EXPECT_EQ(std::string(text.get()), expected) << shown(c.text);
    }
    GuardedText bytes(everyByte);
    EXPECT_EQ(parseMoveText(bytes.get(), BLACK), NO_MOVE);

    GuardedText padded("e2e4" + std::string(1 << 20, ' '));
    EXPECT_EQ(parseMoveText(padded.get(), WHITE), mv("e2e4"));
    GuardedText castling("O-O-O" + std::string(1 << 20, '+'));
    EXPECT_EQ(parseMoveText(castling.get(), BLACK), BLACK_CASTLE_QUEENSIDE);
}

}  // namespace
