/*
 * Pins the precomputed move tables entry by entry, since the order of their entries decides the
 * order of generated moves. Squares run from a1 = 0 to h8 = 63, eight to a rank, and a list ends
 * at the first negative target. The two helpers flatten a list into vectors for comparison; the
 * other tests read the direction, distance and pawn-file tables directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/move_tables.h"
#include "board_fixture.h"

namespace {

using boardtest::BoardTest;

std::vector<int> pieceTargets(int kind, int square) {
    std::vector<int> targets;
    for (const PieceStep *e = PieceMoveTable[kind][square]; e->target >= 0; ++e) targets.push_back(e->target);
    return targets;
}

// Each entry becomes {target, skip, flags}, the order in which the expected values below are
// written.
std::vector<std::vector<int>> pawnEntries(int colour, int square) {
    std::vector<std::vector<int>> entries;
    for (const PawnStep *e = PawnMoveTable[colour][square]; e->target >= 0; ++e)
        entries.push_back({e->target, e->skip, e->flags});
    return entries;
}

// Steps that would leave the board are dropped without disturbing the order of the rest: the king
// on a1 keeps up, right and up-right (8, 1, 9), and on h1 the left-hand steps take their place.
TEST_F(BoardTest, LeaperListsFollowStepOrderAndStayOnBoard) {
    EXPECT_EQ(pieceTargets(KING, 0), (std::vector<int>{8, 1, 9}));
    EXPECT_EQ(pieceTargets(KING, 7), (std::vector<int>{15, 6, 14}));
    EXPECT_EQ(pieceTargets(KNIGHT, 0), (std::vector<int>{10, 17}));
    EXPECT_EQ(pieceTargets(KNIGHT, 6), (std::vector<int>{23, 21, 12}));
    EXPECT_EQ(pieceTargets(KNIGHT, 63), (std::vector<int>{53, 46}));
    EXPECT_EQ(pieceTargets(KING, 36).size(), 8u);
    EXPECT_EQ(pieceTargets(KNIGHT, 36).size(), 8u);
}

TEST_F(BoardTest, SliderRaysCarrySkipCountsToTheNextRay) {
    std::vector<int> expected, skips;
    for (int s = 8; s <= 56; s += 8) expected.push_back(s);
    for (int s = 1; s <= 7; ++s) expected.push_back(s);
    EXPECT_EQ(pieceTargets(ROOK, 0), expected);
    for (const PieceStep *e = PieceMoveTable[ROOK][0]; e->target >= 0; ++e) skips.push_back(e->skip);
    // The skip is the distance to the next ray. On a1, entry 2 is a4 with skip 5, and 2 + 5 = 7 is
    // the first entry of the rank ray, b1.
    EXPECT_EQ(skips, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 7, 6, 5, 4, 3, 2, 1}));

    // Every skip, from any entry of any slider list, lands on the first entry of the next ray.
    for (int kind : {QUEEN, ROOK, BISHOP}) {
        for (int s = 0; s < 64; ++s) {
            const PieceStep *list = PieceMoveTable[kind][s];
            int n = 0;
            while (list[n].target >= 0) ++n;
            for (int i = 0; i < n; ++i) {
                const int next = i + list[i].skip, direction = DirectionTable[s][list[i].target];
                // The last ray's skip may land exactly on the terminator at n, but not beyond it;
                // there is no next direction to compare in that case.
                ASSERT_LE(next, n);
                for (int j = i; j < next; ++j) ASSERT_EQ(DirectionTable[s][list[j].target], direction);
                if (next < n) {
                    ASSERT_NE(DirectionTable[s][list[next].target], direction) << kind << " " << s;
                }
            }
        }
    }
    EXPECT_EQ(pieceTargets(QUEEN, 27).size(), 27u);
    EXPECT_EQ(pieceTargets(BISHOP, 0), (std::vector<int>{9, 18, 27, 36, 45, 54, 63}));
}

TEST_F(BoardTest, PawnListsAdvanceThenCaptureTowardsTheAFileFirst) {
    using E = std::vector<std::vector<int>>;
    // From e2 the single step carries skip 2, which passes over the double step to the first
    // capture. Advances have flag 1, captures 0, and reaching the last rank adds 2, as the next
    // line shows with 3 and 2.
    EXPECT_EQ(pawnEntries(WHITE, 12), (E{{20, 2, 1}, {28, 1, 1}, {19, 1, 0}, {21, 1, 0}}));
    EXPECT_EQ(pawnEntries(WHITE, 48), (E{{56, 1, 3}, {57, 1, 2}}));
    EXPECT_EQ(pawnEntries(WHITE, 31), (E{{39, 1, 1}, {38, 1, 0}}));
    EXPECT_EQ(pawnEntries(BLACK, 15), (E{{7, 1, 3}, {6, 1, 2}}));
    EXPECT_EQ(pawnEntries(BLACK, 52), (E{{44, 2, 1}, {36, 1, 1}, {43, 1, 0}, {45, 1, 0}}));
}

TEST_F(BoardTest, DirectionsDistancesAndStepKinds) {
    // A difference in square numbers is not enough: h1 to a2 is 1 and g1 to a3 is 10, yet both
    // wrap round the board edge and must give 0.
    struct Case {
        int from, to, step;
    } cases[] = {
        {0, 63, 9}, {63, 0, -9}, {0, 17, 17}, {0, 10, 10}, {0, 25, 0},  {4, 60, 8}, {7, 0, -1},
        {7, 56, 7}, {56, 7, -7}, {27, 27, 0}, {7, 8, 0},   {15, 16, 0}, {6, 16, 0}, {6, 23, 17},
    };
    for (const Case &c : cases) EXPECT_EQ(DirectionTable[c.from][c.to], c.step) << c.from << "-" << c.to;
    // Indexed by step size: 1 and 8 are straight, 7 and 9 diagonal, and 6, 10, 15 and 17 knight
    // jumps; other sizes give 0.
    const int kinds[18] = {0, 1, 0, 0, 0, 0, 3, 2, 1, 2, 3, 0, 0, 0, 0, 3, 0, 3};
    for (int i = 0; i < 18; ++i) EXPECT_EQ(StepKind[i], kinds[i]) << i;
    EXPECT_EQ(KingDistance[0][63], 7);
    EXPECT_EQ(KingDistance[12][30], 2);
    EXPECT_EQ(KingDistance[9][9], 0);
}

TEST_F(BoardTest, PawnFileTableScoresIslandsIsolationAndLoneFiles) {
    EXPECT_EQ(PawnFileTable[0][0], 0);
    EXPECT_EQ(PawnFileTable[5][0], -4);  // a and c: two isolated files, two files of its own, two islands
    // Swapping the two sides' files negates the score, so equal file sets must give 0.
    EXPECT_EQ(PawnFileTable[0][5], 4);
    EXPECT_EQ(PawnFileTable[0xFF][0xFF], 0);
    EXPECT_EQ(PawnFileTable[0x07][0x00], 3 - 1);  // one island of three files, no isolated file
    EXPECT_EQ(PawnFileTable[0x81][0x81], 0);
}

}  // namespace
