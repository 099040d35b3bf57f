// Edit dialogues cut off before their end line, with lines cut after their letter, lines far
// longer than an edit line, and stray bytes: the board stays sound, and the dialogue stops at
// its end line without reading past it.
#include <string>
#include <vector>

#include "bad_input_checks.h"
#include "notation/edit_mode.h"
#include "notation/line_input.h"
#include "notation_fixture.h"

namespace {

class EditBadInput : public NotationTest {
protected:
    int edit(const std::string &bytes, std::string &rest) {
        std::FILE *input = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), input);
        std::rewind(input);
        const int result = editPosition(g, WHITE, input);
        rest.clear();
        std::string line;
        while (readLine(input, line)) rest += line + "\n";
        std::fclose(input);
        return result;
    }
};

TEST_F(EditBadInput, DialogueCutAtEveryLength) {
    const std::string whole = "#\nKE1\nRH1\nC\nKE8\nPD7\nX\nXE\nxe9\nPE\nK\n.\nafter\n";
    for (size_t length = 0; length <= whole.size(); ++length) {
        newGame(g);
        refreshLegalMoves(g);
        const GameSnapshot before(g);
        std::string rest;
        const std::string text = whole.substr(0, length);
        const int result = edit(text, rest);
        if (result == -2)
            EXPECT_TRUE(GameSnapshot(g) == before) << shown(text);
        else
            EXPECT_TRUE(boardHoldsTogether(g)) << shown(text);
    }
    std::string rest;
    ASSERT_EQ(edit(whole, rest), 0);
    EXPECT_EQ(rest, "after\n");
    EXPECT_EQ(g.workPosition.board[sq("h1")], 3);
    EXPECT_EQ(g.workPosition.castleKingside[WHITE], CASTLING_POSSIBLE);
}

TEST_F(EditBadInput, OversizedLinesAndStrayBytes) {
    std::string everyByte;
    for (int c = 0; c < 256; ++c)
        if (c != '\n') everyByte += static_cast<char>(c);
    std::string samePlace;
    for (int i = 0; i < 100000; ++i) samePlace += i % 2 ? "QD4\n" : "XD4\n";
    const std::vector<std::string> dialogues = {
        // a line far past any edit line: it places nothing, and the next line is still a line
        "#\nKE1\n" + std::string(1 << 20, 'Q') + "\nC\nKE8\n.\n",
        "#\nKE1\nQD1" + std::string(100000, ' ') + "\nC\nKE8\n.\n",
        // stray bytes and zero bytes inside lines
        "#\nKE1\n" + everyByte + "\nC\nKE8\n" + std::string("P\0E7\n", 5) + ".\n",
        // a hundred thousand placements on the same square
        "#\nKE1\nC\nKE8\n" + samePlace + ".\n",
    };
    for (const std::string &dialogue : dialogues) {
        std::string rest;
        const int result = edit(dialogue, rest);
        EXPECT_TRUE(result == 0 || result == 0x8000) << shown(dialogue) << " gives " << result;
        EXPECT_TRUE(boardHoldsTogether(g)) << shown(dialogue);
        EXPECT_EQ(pieceOn(g, "e1"), 'K') << shown(dialogue);
        EXPECT_EQ(pieceOn(g, "e8"), 'k') << shown(dialogue);
        EXPECT_EQ(rest, "") << shown(dialogue);
    }
}

}  // namespace
