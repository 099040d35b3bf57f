// Tablebase paths that lead nowhere, name the same directory hundreds of times, run far longer
// than a path should, or reach the tables through a very deep directory: the set-up never
// crashes, and what it reports can be probed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "board/position.h"
#include "support/chess_terms.h"
#include "support/data_files.h"
#include "tablebase/probing_kit.h"
#include "tablebase/tablebase_glue.h"

namespace {

const std::string TABLES = gaviotaThreeManTables();

// White Kb6 and Qh7 against Black Ka8, White to move: mate in one.
int probeMateInOne() {
    // The kind list has one slot more than the squares: index 32 holds the closing -1.
    int32_t pieceSquare[32], pieceKind[33];
    for (int i = 0; i < 32; ++i) {
        pieceSquare[i] = -1;
        pieceKind[i] = i < 16 ? WHITE_PAWN : BLACK_PAWN;
    }
    pieceKind[32] = -1;
    pieceSquare[0] = sq("b6"), pieceKind[0] = KING;
    pieceSquare[16] = sq("a8"), pieceKind[16] = KING;
    // Slot 8 is among the slots first filled with pawns, so the queen's kind has to overwrite the
    // pawn's.
    pieceSquare[8] = sq("h7"), pieceKind[8] = QUEEN;
    const int r = tbProbePosition(pieceSquare, pieceKind, WHITE, -1);
    return r == TB_KINGS_ONLY ? 0 : r;
}

class TablebasePathBadInput : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kitHasLibrary() || TABLES.empty() || !std::filesystem::is_directory(TABLES))
            GTEST_SKIP() << "the Gaviota library or its 3-man tables are not installed";
        // The good path comes first: its answer is the reference that the tests compare with, and
        // it leaves real tables loaded that a later bad path has to displace.
        expected = init(TABLES);
        ASSERT_EQ(expected, 3);
        mateInOne = probeMateInOne();
        ASSERT_NE(mateInOne, 0);
    }
    void TearDown() override {
        tbRelease();
        // Stays empty unless a test made a directory. Removal deletes the symbolic links
        // themselves, not the installed tables they point to.
        if (!scratch.empty()) std::filesystem::remove_all(scratch);
    }
    int init(const std::string &path) {
        ::testing::internal::CaptureStdout();
        // Releasing first makes every call start from closed tables, so a test can call this
        // repeatedly.
        tbRelease();
        const int pieces = tbInit(path, TB_CACHE_DEFAULT, notices);
        printed = ::testing::internal::GetCapturedStdout();
        return pieces;
    }
    FreeText notices;
    int expected = 0, mateInOne = 0;
    std::string printed;
    std::filesystem::path scratch;
};

TEST_F(TablebasePathBadInput, PathsThatLeadNowhereFindNoTables) {
    std::string stray;
    // Every byte value except zero and the two separators, so the result stays one single path
    // entry.
    for (int c = 1; c < 256; ++c)
        if (c != ',' && c != ';') stray += static_cast<char>(c);
    const std::string paths[] = {"/etc/hostname",          "/nonexistent/dir",     stray,
                                 std::string(100000, 'x'), std::string(5000, ','), ";;;",
                                 std::string(4097, '/')};
    for (const std::string &path : paths) {
        EXPECT_EQ(init(path), 0) << path.substr(0, 40);
        // The path must be echoed in full, even at 100,000 characters. Only the ending is
        // compared, since other notices may be printed before it.
        EXPECT_TRUE(printed.ends_with("TbPath=<" + path + ">\nInitTb=0\n")) << printed.substr(0, 200);
        // Tables or cached answers left from the earlier set-up would still give the mate here.
        EXPECT_NE(probeMateInOne(), mateInOne);
    }
    // and the real tables can be set up again afterwards
    EXPECT_EQ(init(TABLES), 3);
    EXPECT_EQ(probeMateInOne(), mateInOne);
}

TEST_F(TablebasePathBadInput, TheSameDirectoryHundredsOfTimes) {
    std::string path = TABLES;
    // Separators alternate, starting with a semicolon, giving 501 copies in all.
    for (int i = 0; i < 500; ++i) path += (i % 2 ? "," : ";") + TABLES;
    const int pieces = init(path);
    // Refusing the path is as acceptable as reading it, but a reported 3 must come with correct
    // probes.
    EXPECT_TRUE(pieces == 0 || pieces == 3) << pieces;
    if (pieces == 3) {
        EXPECT_EQ(probeMateInOne(), mateInOne);
    }
}

TEST_F(TablebasePathBadInput, TablesBehindAVeryDeepDirectory) {
    // The process id keeps simultaneous runs apart. The member is set before anything is created,
    // so TearDown cleans up even if a later step fails.
    scratch = std::filesystem::temp_directory_path() / ("torvane-tb-" + std::to_string(getpid()));
    // Each level adds 201 characters with its separator: from a 20-character start, 15 levels give
    // 3035.
    std::filesystem::path deep = scratch;
    while (deep.string().size() < 3000) deep /= std::string(200, 'd');
    std::filesystem::create_directories(deep);
    for (const auto &entry : std::filesystem::directory_iterator(TABLES))
        std::filesystem::create_symlink(entry.path(), deep / entry.path().filename());
    const int pieces = init(deep.string());
    EXPECT_TRUE(pieces == 0 || pieces == 3) << pieces;
    if (pieces == 3) {
        EXPECT_EQ(probeMateInOne(), mateInOne);
    }
}

}  // namespace
