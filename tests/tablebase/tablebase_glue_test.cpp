// Piece counters and lists, table numbering, index layout and the value and score mappings:
// everything that needs no table file.
#include <gtest/gtest.h>

#include <initializer_list>

#include "board/position.h"
#include "support/chess_terms.h"
#include "tablebase/probing_kit.h"
#include "tablebase/tablebase_glue.h"

namespace {

// A position's piece arrays with every slot empty and the slots' own kinds.
struct Men {
    int32_t pieceSquare[32];
    int32_t pieceKind[33];
};

struct Man {
    int slot, kind, square;
};

Men makeMen(std::initializer_list<Man> men) {
    static constexpr int SLOT_KIND[16] = {KING,       QUEEN,      ROOK,       ROOK,       BISHOP,     BISHOP,
                                          KNIGHT,     KNIGHT,     WHITE_PAWN, WHITE_PAWN, WHITE_PAWN, WHITE_PAWN,
                                          WHITE_PAWN, WHITE_PAWN, WHITE_PAWN, WHITE_PAWN};
    Men m;
    for (int s = 0; s < 32; ++s) {
        m.pieceSquare[s] = -1;
        m.pieceKind[s] = s >= 24 ? BLACK_PAWN : SLOT_KIND[s & 15];
    }
    m.pieceKind[32] = -1;
    for (const Man &man : men) {
        m.pieceSquare[man.slot] = man.square;
        m.pieceKind[man.slot] = man.kind;
    }
    return m;
}

// The search's conversion of a probe result r at a node of the given ply.
int searchScore(int r, int ply) { return r > 0 ? 2 * r - ply - 32833 : 2 * r + ply + 32832; }

constexpr int64_t MIB = 1048576;

TEST(TablebaseGlue, CacheSizeIsClampedToOneToSixtyFourMebibytes) {
    const std::pair<int64_t, int64_t> cases[] = {{-5, MIB},
                                                 {0, MIB},
                                                 {MIB - 1, MIB},
                                                 {MIB, MIB},
                                                 {4 * MIB, 4 * MIB},
                                                 {64 * MIB, 64 * MIB},
                                                 {100 * MIB, 64 * MIB},
                                                 {int64_t{1} << 40, 64 * MIB}};
    for (auto [requested, used] : cases) EXPECT_EQ(tbClampCacheBytes(requested), used) << requested;
}

TEST(TablebaseGlue, CountsAndListsFollowKindsNotSlots) {
    // White: king e1, its own queen d1, pawn slot 8 promoted to a queen on a8, pawn slot 9 on b2,
    // a rook captured. Black: king e8, pawn slot 24 promoted to a knight on a1, pawn slot 30 to a
    // rook on h1, bishop slot 20 on c8.
    Men m = makeMen({{0, KING, sq("e1")},
                     {1, QUEEN, sq("d1")},
                     {8, QUEEN, sq("a8")},
                     {9, WHITE_PAWN, sq("b2")},
                     {16, KING, sq("e8")},
                     {24, KNIGHT, sq("a1")},
                     {30, ROOK, sq("h1")},
                     {20, BISHOP, sq("c8")}});
    TbPieces pieces;
    EXPECT_EQ(tbCountPieces(pieces, m.pieceSquare, m.pieceKind), 6);
    const int32_t counters[TB_COUNTERS] = {1, 0, 0, 0, 2, 0, 1, 1, 1, 0};
    for (int i = 0; i < TB_COUNTERS; ++i) EXPECT_EQ(pieces.counters[i], counters[i]) << i;

    tbBuildLists(pieces, m.pieceSquare, m.pieceKind);
    const int32_t white[TB_LIST_SIZE] = {sq("e1"), sq("d1"), sq("a8"), -1, -1,       -1, -1, -1, -1,
                                         -1,       -1,       -1,       -1, sq("b2"), -1, -1, -1};
    const int32_t black[TB_LIST_SIZE] = {sq("e8"), -1,       -1, -1, sq("h1"), -1, -1, sq("c8"), -1,
                                         -1,       sq("a1"), -1, -1, -1,       -1, -1, -1};
    for (int e = 0; e < TB_LIST_SIZE; ++e) {
        EXPECT_EQ(pieces.lists[0][e], white[e]) << e;
        EXPECT_EQ(pieces.lists[1][e], black[e]) << e;
    }
}

TEST(TablebaseGlue, FourthManOfAKindGoesThreeEntriesPastItsFirst) {
    // Four queens: the fourth lands on the first rook entry; five pawns share the last pawn entry.
    Men m = makeMen({{0, KING, sq("e1")},
                     {1, QUEEN, sq("a1")},
                     {8, QUEEN, sq("b1")},
                     {9, QUEEN, sq("c1")},
                     {10, QUEEN, sq("d1")},
                     {16, KING, sq("e8")},
                     {24, BLACK_PAWN, sq("a7")},
                     {25, BLACK_PAWN, sq("b7")},
                     {26, BLACK_PAWN, sq("c7")},
                     {27, BLACK_PAWN, sq("d7")},
                     {28, BLACK_PAWN, sq("e7")}});
    TbPieces pieces;
    EXPECT_EQ(tbCountPieces(pieces, m.pieceSquare, m.pieceKind), 9);
    tbBuildLists(pieces, m.pieceSquare, m.pieceKind);
    EXPECT_EQ(pieces.lists[0][1], sq("a1"));
    EXPECT_EQ(pieces.lists[0][3], sq("c1"));
    EXPECT_EQ(pieces.lists[0][4], sq("d1"));
    EXPECT_EQ(pieces.lists[1][15], sq("c7"));
    EXPECT_EQ(pieces.lists[1][16], sq("e7"));
    // Nine men are beyond every table.
    EXPECT_EQ(tbProbe(pieces, 0, -1), TB_NOT_FOUND);
}

TEST(TablebaseGlue, BareKingsCountNothing) {
    Men m = makeMen({{0, KING, sq("e1")}, {16, KING, sq("e8")}});
    TbPieces pieces;
    EXPECT_EQ(tbCountPieces(pieces, m.pieceSquare, m.pieceKind), 0);
    for (int c : pieces.counters) EXPECT_EQ(c, 0);
    EXPECT_EQ(tbProbePosition(m.pieceSquare, m.pieceKind, 0, -1), TB_KINGS_ONLY);
}

TEST(ProbingKit, EveryTableIsFoundByItsMaterialInBothColourings) {
    EXPECT_EQ(kitTableNumber("KPPKP"), TB_KPPKP_TABLE);
    EXPECT_EQ(kitTableName(KIT_TABLE_COUNT + 1), "");
    for (int t = 1; t <= KIT_TABLE_COUNT; ++t) {
        std::string name = kitTableName(t);
        ASSERT_FALSE(name.empty()) << t;
        EXPECT_EQ(kitTableNumber(name), t);
        // Counters from the name: the first side as White, then exchanged.
        int32_t asNamed[TB_COUNTERS] = {}, exchanged[TB_COUNTERS] = {};
        int side = -1, men = 0;
        for (char c : name) {
            if (c == 'K') {
                ++side;
                continue;
            }
            int counter = std::string("PNBRQ").find(c);
            ++asNamed[side * 5 + counter];
            ++exchanged[(1 - side) * 5 + counter];
            ++men;
        }
        EXPECT_GE(men, 1);
        EXPECT_LE(men, 3);
        EXPECT_EQ(kitLookupTable(asNamed), t) << name;
        bool symmetric = std::equal(asNamed, asNamed + 5, asNamed + 5);
        EXPECT_EQ(kitLookupTable(exchanged), symmetric ? t : -t) << name;
    }
    // The stronger side comes first; kings alone and more than five men have no table.
    EXPECT_GT(kitTableNumber("KQKR"), 0);
    EXPECT_EQ(kitTableNumber("KRKQ"), 0);
    const int32_t bare[TB_COUNTERS] = {};
    const int32_t sixMen[TB_COUNTERS] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0};
    const int32_t fourPawns[TB_COUNTERS] = {4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(kitLookupTable(bare), 0);
    EXPECT_EQ(kitLookupTable(sixMen), 0);
    EXPECT_EQ(kitLookupTable(fourPawns), 0);
}

TEST(ProbingKit, IndexIsBase64OfSquaresInTablePieceOrder) {
    // King and two pawns (e8, b7, d6) against king and pawn (a4, d1): the first man lowest.
    const int32_t first[TB_LIST_SIZE] = {60, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 49, 43, -1, -1};
    const int32_t second[TB_LIST_SIZE] = {24, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 3, -1, -1, -1};
    EXPECT_EQ(kitIndex(TB_KPPKP_TABLE, 1, first, second, -1, false), 56802428);

    // With the colours exchanged every square is mirrored across the middle rank.
    int32_t mirroredFirst[TB_LIST_SIZE], mirroredSecond[TB_LIST_SIZE];
    for (int e = 0; e < TB_LIST_SIZE; ++e) {
        mirroredFirst[e] = first[e] == -1 ? -1 : first[e] ^ 56;
        mirroredSecond[e] = second[e] == -1 ? -1 : second[e] ^ 56;
    }
    EXPECT_EQ(kitIndex(TB_KPPKP_TABLE, 1, mirroredFirst, mirroredSecond, -1, true), 56802428);

    // Queens before rooks before pawns, whatever the order of the entries.
    int t = kitTableNumber("KQRKP");
    const int32_t strong[TB_LIST_SIZE] = {0, 9, -1, -1, 18, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    const int32_t weak[TB_LIST_SIZE] = {63, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 50};
    EXPECT_EQ(kitIndex(t, 0, strong, weak, -1, false), 0 | 9 << 6 | 18 << 12 | 63 << 18 | int64_t{50} << 24);
    // Lists that do not hold the table's men have no index.
    EXPECT_EQ(kitIndex(t, 0, weak, strong, -1, false), -1);
    EXPECT_EQ(kitIndex(kitTableNumber("KQK"), 0, strong, weak, -1, false), -1);
}

TEST(TablebaseGlue, SevenSpecialPositionsOfKingAndTwoPawnsAgainstKingAndPawnAreLost) {
    // No table is read: this holds with or without files.
    for (int64_t index : {56802428, 56811076, 56849992, 56858640, 59592489, 67775659, 71071628}) {
        EXPECT_EQ(tbScore(TB_KPPKP_TABLE, 1, index), -32639) << index;
        // Their single pawn stands on the first rank, where that side's pawns never are.
        EXPECT_EQ(rankOf(static_cast<int>(index >> 24) & 63), 0) << index;
        EXPECT_NE(tbScore(TB_KPPKP_TABLE, 0, index), -32639) << index;
        EXPECT_NE(tbScore(TB_KPPKP_TABLE + 1, 1, index), -32639) << index;
    }
    EXPECT_NE(tbScore(TB_KPPKP_TABLE, 1, 56802429), -32639);
}

TEST(TablebaseGlue, StoredValuesMapToTheScoreScale) {
    const std::pair<int, int> cases[] = {{0, 0},       {1, 32641},     {126, 32766},   {127, 32767},
                                         {-1, -32641}, {-126, -32766}, {-127, -32640}, {-128, 32640}};
    for (auto [value, score] : cases) EXPECT_EQ(tbMapValue(value), score) << value;
}

TEST(ProbingKit, DistanceCodingBecomesTheSearchsMateScore) {
    const std::pair<unsigned, int> wins[] = {{1, 126}, {3, 125}, {15, 119}, {251, 1}, {253, 1}, {1000, 1}};
    for (auto [plies, value] : wins) EXPECT_EQ(kitCodeValue(KIT_WIN, plies), value) << plies;
    const std::pair<unsigned, int> losses[] = {{0, -126}, {2, -125}, {16, -118}, {250, -1}, {252, -1}, {1000, -1}};
    for (auto [plies, value] : losses) EXPECT_EQ(kitCodeValue(KIT_LOSS, plies), value) << plies;
    EXPECT_EQ(kitCodeValue(KIT_DRAW, 7), 0);
    EXPECT_EQ(kitCodeValue(KIT_UNKNOWN, 7), 127);

    // A win in n moves must reach the search as a mate given in 2n - 1 plies, a loss in n moves as
    // being mated in 2n plies, at every ply of the node.
    for (int ply = 0; ply < 60; ply += 7) {
        for (unsigned n = 1; n <= 126; ++n) {
            int r = tbMapValue(kitCodeValue(KIT_WIN, 2 * n - 1));
            EXPECT_EQ(searchScore(r, ply), 32700 - ply - static_cast<int>(2 * n - 1)) << n;
        }
        for (unsigned n = 0; n <= 125; ++n) {
            int r = tbMapValue(kitCodeValue(KIT_LOSS, 2 * n));
            EXPECT_EQ(searchScore(r, ply), ply + static_cast<int>(2 * n) - 32700) << n;
        }
    }
}

TEST(TablebaseGlue, NoTablesMeansNothingIsFound) {
    tbRelease();
    Men m = makeMen({{0, KING, sq("b6")}, {1, QUEEN, sq("h7")}, {16, KING, sq("a8")}});
    EXPECT_EQ(tbProbePosition(m.pieceSquare, m.pieceKind, 0, -1), TB_NOT_FOUND);
    EXPECT_EQ(tbMaxPieces, 0);
    EXPECT_EQ(tbReady, 0);
}

}  // namespace
