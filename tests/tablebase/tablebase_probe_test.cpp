// Real probes of the installed 3-man Gaviota tables through the glue, checked against known mate
// distances and against the library's own answer for the unchanged position.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "board/position.h"
#include "support/chess_terms.h"
#include "tablebase/probing_kit.h"
#include "tablebase/tablebase_glue.h"

#ifdef TORVANE_HAVE_GAVIOTA
#include <gtb-probe.h>
#endif

namespace {

#ifdef TORVANE_GAVIOTA_TABLES
const std::string TABLES = TORVANE_GAVIOTA_TABLES;
#else
const std::string TABLES;
#endif

// Up to three men besides the kings; slots as a set-up position fills them: kings 0 and 16, the
// other men in their side's pawn slots whatever their kind.
struct Placement {
    int whiteKing, blackKing;
    std::vector<std::pair<int, int>> white, black;  // kind, square
};

void loadPlacement(const Placement &s, int32_t *pieceSquare, int32_t *pieceKind) {
    for (int i = 0; i < 32; ++i) {
        pieceSquare[i] = -1;
        pieceKind[i] = i < 16 ? WHITE_PAWN : BLACK_PAWN;
    }
    pieceKind[32] = -1;
    pieceSquare[0] = s.whiteKing;
    pieceKind[0] = KING;
    pieceSquare[16] = s.blackKing;
    pieceKind[16] = KING;
    int slot = 8;
    for (auto [kind, square] : s.white) pieceSquare[slot] = square, pieceKind[slot++] = kind;
    slot = 24;
    for (auto [kind, square] : s.black) pieceSquare[slot] = square, pieceKind[slot++] = kind;
}

// What the search does at a node: count, build the lists, probe.
int probe(const Placement &s, int side) {
    int32_t pieceSquare[32], pieceKind[33];
    loadPlacement(s, pieceSquare, pieceKind);
    const int r = tbProbePosition(pieceSquare, pieceKind, side, -1);
    return r == TB_KINGS_ONLY ? 0 : r;
}

int searchScore(int r, int ply) { return r > 0 ? 2 * r - ply - 32833 : 2 * r + ply + 32832; }

// The same position with the colours exchanged and the board mirrored across the middle rank.
Placement mirrored(const Placement &s) {
    Placement m{s.blackKing ^ 56, s.whiteKing ^ 56, {}, {}};
    for (auto [kind, square] : s.black) m.white.push_back({kind == BLACK_PAWN ? WHITE_PAWN : kind, square ^ 56});
    for (auto [kind, square] : s.white) m.black.push_back({kind == WHITE_PAWN ? BLACK_PAWN : kind, square ^ 56});
    return m;
}

class TablebaseProbe : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kitHasLibrary() || TABLES.empty() || !std::filesystem::is_directory(TABLES + "/gtb4"))
            GTEST_SKIP() << "the Gaviota library or its 3-man tables are not installed";
        ::testing::internal::CaptureStdout();
        tbRelease();
        pieces = tbInit(TABLES + "/gtb4", TB_CACHE_DEFAULT, notices);
        initOutput = ::testing::internal::GetCapturedStdout();
    }
    void TearDown() override { tbRelease(); }

    // Re-initialises with another path; returns what was printed.
    std::string reinit(const std::string &path, int64_t cache = TB_CACHE_DEFAULT) {
        ::testing::internal::CaptureStdout();
        tbRelease();
        pieces = tbInit(path, cache, notices);
        return ::testing::internal::GetCapturedStdout();
    }

    FreeText notices;
    int pieces = 0;
    std::string initOutput;
};

TEST_F(TablebaseProbe, InitialisationReportsPathAndPieceCount) {
    EXPECT_EQ(pieces, 3);
    EXPECT_EQ(initOutput, "TbPath=<" + TABLES + "/gtb4>\nInitTb=3\n");
    EXPECT_EQ(tbMaxPieces, 3);
    EXPECT_EQ(tbReady, 1);
}

TEST_F(TablebaseProbe, KnownMateDistancesBecomeMateScores) {
    struct Case {
        const char *what;
        Placement setup;
        int side;
        int matePlies;  // plies to mate for the side to move; negative: it is mated in that many
    };
    const Case cases[] = {
        {"KQK mate in 1", {sq("b6"), sq("a8"), {{QUEEN, sq("h7")}}, {}}, WHITE, 1},
        {"KQK mated now", {sq("b6"), sq("a8"), {{QUEEN, sq("b7")}}, {}}, BLACK, 0},
        {"KRK mate in 1", {sq("b6"), sq("a8"), {{ROOK, sq("h1")}}, {}}, WHITE, 1},
        {"KRK mated now", {sq("b6"), sq("a8"), {{ROOK, sq("h8")}}, {}}, BLACK, 0},
        // Black's only move is Ka7, and Ra2 mates: mated in 2 plies.
        {"KRK mated in 1", {sq("c7"), sq("a8"), {{ROOK, sq("h2")}}, {}}, BLACK, -2},
    };
    for (const Case &c : cases) {
        int r = probe(c.setup, c.side);
        int expected = c.matePlies > 0 ? 32700 - 5 - c.matePlies : 5 - c.matePlies - 32700;
        EXPECT_EQ(searchScore(r, 5), expected) << c.what;
        // The same position with the colours exchanged reads the table the other way round.
        EXPECT_EQ(probe(mirrored(c.setup), 1 - c.side), r) << c.what << ", colours exchanged";
    }
}

TEST_F(TablebaseProbe, DrawnPawnEndingScoresZero) {
    // A rook's pawn with the defending king in the corner: drawn whoever is to move.
    Placement draw{sq("b1"), sq("a8"), {{WHITE_PAWN, sq("a2")}}, {}};
    EXPECT_EQ(probe(draw, WHITE), 0);
    EXPECT_EQ(probe(draw, BLACK), 0);
    EXPECT_EQ(probe(mirrored(draw), BLACK), 0);
    // Bare minor pieces are draws in the tables too.
    Placement minor{sq("e1"), sq("e8"), {{KNIGHT, sq("d4")}}, {}};
    EXPECT_EQ(probe(minor, WHITE), 0);
    EXPECT_EQ(probe(minor, BLACK), 0);
}

#ifdef TORVANE_HAVE_GAVIOTA
// The library's answer for the position as it stands, coded and mapped as the glue does.
int libraryScore(const Placement &s, int side) {
    unsigned ws[4], bs[4];
    unsigned char wp[4], bp[4];
    static constexpr unsigned char PIECE[7] = {tb_KING, tb_QUEEN, tb_ROOK, tb_BISHOP, tb_KNIGHT, tb_PAWN, tb_PAWN};
    int n = 0;
    ws[n] = s.whiteKing, wp[n++] = tb_KING;
    for (auto [kind, square] : s.white) ws[n] = square, wp[n++] = PIECE[kind];
    ws[n] = tb_NOSQUARE, wp[n] = tb_NOPIECE;
    n = 0;
    bs[n] = s.blackKing, bp[n++] = tb_KING;
    for (auto [kind, square] : s.black) bs[n] = square, bp[n++] = PIECE[kind];
    bs[n] = tb_NOSQUARE, bp[n] = tb_NOPIECE;
    unsigned info = 0, plies = 0;
    if (!tb_probe_hard(side, tb_NOSQUARE, tb_NOCASTLE, ws, bs, wp, bp, &info, &plies)) return TB_NOT_FOUND;
    KitOutcome outcome = KIT_UNKNOWN;
    if (info == tb_DRAW)
        outcome = KIT_DRAW;
    else if (info == tb_WMATE)
        outcome = side == WHITE ? KIT_WIN : KIT_LOSS;
    else if (info == tb_BMATE)
        outcome = side == BLACK ? KIT_WIN : KIT_LOSS;
    return tbMapValue(kitCodeValue(outcome, plies));
}

TEST_F(TablebaseProbe, KingAndPawnWinMatchesTheLibrary) {
    // The pawn cannot queen at once (Kxb8); the library counts a win in 4 moves, mate in 7 plies.
    Placement win{sq("c6"), sq("a7"), {{WHITE_PAWN, sq("b7")}}, {}};
    int r = probe(win, WHITE);
    EXPECT_EQ(r, libraryScore(win, WHITE));
    EXPECT_EQ(searchScore(r, 1), 32700 - 1 - 7);
    EXPECT_EQ(probe(mirrored(win), BLACK), r);
    // The defender to move in the same placement loses in its own count.
    EXPECT_EQ(probe(win, BLACK), libraryScore(win, BLACK));
}

TEST_F(TablebaseProbe, EveryPlacementAgreesWithTheLibraryInBothColourings) {
    // Every king and man placement of KQK, KRK and KPK on a sample of squares, both sides to move,
    // with the strong side White and then Black: the glue's answer through the lists, the table
    // orientation and the index must equal the library's answer for the position itself.
    struct Material {
        int whiteKind, blackKind;
    };
    const Material materials[] = {{QUEEN, -1}, {ROOK, -1}, {WHITE_PAWN, -1}, {-1, QUEEN}, {-1, ROOK}, {-1, BLACK_PAWN}};
    int compared = 0, decided = 0;
    for (const Material &m : materials) {
        for (int wk = 0; wk < 64; wk += 3) {
            for (int bk = 1; bk < 64; bk += 5) {
                for (int man = 0; man < 64; ++man) {
                    if (man == wk || man == bk || wk == bk) continue;
                    Placement s{wk, bk, {}, {}};
                    if (m.whiteKind >= 0)
                        s.white.push_back({m.whiteKind, man});
                    else
                        s.black.push_back({m.blackKind, man});
                    bool pawn = m.whiteKind == WHITE_PAWN || m.blackKind == BLACK_PAWN;
                    if (pawn && (man < 8 || man >= 56)) continue;
                    for (int side = WHITE; side <= BLACK; ++side) {
                        int expected = libraryScore(s, side);
                        ASSERT_EQ(probe(s, side), expected)
                            << "kings " << wk << " " << bk << " man " << man << " side " << side;
                        ++compared;
                        if (expected != TB_NOT_FOUND && expected != 0) ++decided;
                    }
                }
            }
        }
    }
    EXPECT_GT(compared, 100000);
    EXPECT_GT(decided, compared / 2);
}
#endif

TEST_F(TablebaseProbe, PathsSplitAtCommaAndSemicolonAndMissingDirectoriesAreReported) {
    std::string out = reinit("/no/such/dir;" + TABLES + "/gtb1," + TABLES + "/gtb4");
    EXPECT_EQ(pieces, 3);
    EXPECT_NE(out.find("*** "), std::string::npos) << out;
    EXPECT_NE(out.find("/no/such/dir"), std::string::npos) << out;
    EXPECT_NE(out.find("InitTb=3\n"), std::string::npos) << out;
    EXPECT_EQ(probe({sq("b6"), sq("a8"), {{QUEEN, sq("h7")}}, {}}, WHITE), 32766);

    // Another compression scheme alone reads as well.
    reinit(TABLES + "/gtb2");
    EXPECT_EQ(pieces, 3);
    EXPECT_EQ(probe({sq("b6"), sq("a8"), {{ROOK, sq("h1")}}, {}}, WHITE), 32766);
}

TEST_F(TablebaseProbe, EmptyDirectoryGivesNoTablesAndNoProbe) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "torvane-tb-empty";
    std::filesystem::create_directories(dir);
    std::string out = reinit(dir.string());
    EXPECT_EQ(pieces, 0);
    EXPECT_EQ(out, "TbPath=<" + dir.string() + ">\nInitTb=0\n");
    EXPECT_EQ(tbMaxPieces, 0);
    EXPECT_EQ(probe({sq("b6"), sq("a8"), {{QUEEN, sq("h7")}}, {}}, WHITE), TB_NOT_FOUND);
    std::filesystem::remove_all(dir);
}

TEST_F(TablebaseProbe, OnlyRegisteredTablesAreProbed) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "torvane-tb-kqk";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(TABLES + "/gtb4/kqk.gtb.cp4", dir / "kqk.gtb.cp4",
                               std::filesystem::copy_options::overwrite_existing);
    reinit(dir.string());
    EXPECT_EQ(pieces, 3);
    EXPECT_EQ(probe({sq("b6"), sq("a8"), {{QUEEN, sq("h7")}}, {}}, WHITE), 32766);
    EXPECT_EQ(probe({sq("b6"), sq("a8"), {{ROOK, sq("h1")}}, {}}, WHITE), TB_NOT_FOUND);
    std::filesystem::remove_all(dir);
}

TEST_F(TablebaseProbe, ReleaseClosesAndTheSmallestCacheStillReads) {
    tbRelease();
    EXPECT_EQ(tbReady, 0);
    EXPECT_EQ(probe({sq("b6"), sq("a8"), {{QUEEN, sq("h7")}}, {}}, WHITE), TB_NOT_FOUND);
    tbRelease();  // twice is harmless

    // A cache request of 0 is raised to 1 MiB, which is enough to read.
    reinit(TABLES + "/gtb4", 0);
    EXPECT_EQ(pieces, 3);
    Placement s{sq("b6"), sq("a8"), {{QUEEN, sq("h7")}}, {}};
    EXPECT_EQ(probe(s, WHITE), 32766);
    // The second probe of the same position is answered from the kit's own cache, alike.
    EXPECT_EQ(probe(s, WHITE), 32766);
    EXPECT_EQ(probe(mirrored(s), BLACK), 32766);
}

}  // namespace
