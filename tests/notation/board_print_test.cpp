/*
 * Captures what printBoard writes and compares it whole: rank 8 first, Black in capitals and White
 * in lower case, the reverse of FEN.
 */
#include "notation/board_print.h"

#include "notation_fixture.h"

namespace {

std::string printed(const Game &g) {
    std::FILE *out = std::tmpfile();
    printBoard(g, out);
    // A stream needs repositioning between writing and reading; this also returns to the first
    // byte.
    std::rewind(out);
    std::string text;
    int c;
    while ((c = std::fgetc(out)) != EOF) text.push_back(static_cast<char>(c));
    std::fclose(out);
    return text;
}

TEST_F(NotationTest, PrintsTheInitialBoard) {
    EXPECT_EQ(printed(g), "TCFDRFCT\nPPPPPPPP\n........\n........\n........\n........\npppppppp\ntcfdrfct\n");
}

TEST_F(NotationTest, PrintsPromotedPiecesByTheirKind) {
    setUp("8/1P5k/8/8/8/8/6p1/4K3 w - - 0 1", {"b7b8q", "g2g1n"});
    // The new b8 queen shows as d, the g1 knight as C.
    EXPECT_EQ(printed(g), ".d......\n.......R\n........\n........\n........\n........\n........\n....r.C.\n");
}

}  // namespace
