// The attack sets against the move tables: for every square, piece kind and many occupancies, the
// squares a walk of the piece's move list reaches (up to and including the first occupied square of
// each ray) are exactly the piece's attack set, by rays and by lookup alike.
#include <gtest/gtest.h>

#include <random>

#include "board/attack_sets.h"
#include "board/move_tables.h"
#include "board_fixture.h"

namespace {

using boardtest::BoardTest;

uint64_t walkedTargets(int kind, int square, uint64_t occupied) {
    uint64_t reached = 0;
    for (const PieceStep *e = PieceMoveTable[kind][square]; e->target >= 0;) {
        reached |= squareBit(e->target);
        e += (occupied >> e->target) & 1 ? e->skip : 1;
    }
    return reached;
}

TEST_F(BoardTest, AttackSetsAreTheMoveListWalks) {
    std::mt19937_64 random(7);
    for (int trial = 0; trial < 400; ++trial) {
        // Sparse and crowded boards alike.
        uint64_t occupied = random();
        if (trial % 3 == 0) occupied &= random();
        if (trial % 3 == 1) occupied &= random() & random();
        if (trial == 0) occupied = 0;
        for (int s = 0; s < 64; ++s) {
            for (int kind = KING; kind <= KNIGHT; ++kind)
                ASSERT_EQ(pieceAttacks(kind, s, occupied), walkedTargets(kind, s, occupied))
                    << "kind " << kind << " square " << s << " occupancy " << occupied;
            ASSERT_EQ(rookAttacksByRays(s, occupied), walkedTargets(ROOK, s, occupied));
            ASSERT_EQ(bishopAttacksByRays(s, occupied), walkedTargets(BISHOP, s, occupied));
        }
    }
}

TEST_F(BoardTest, PawnAttacksAndLinesBetweenSquares) {
    EXPECT_EQ(PawnAttacks[WHITE][8], squareBit(17));                   // a2: b3
    EXPECT_EQ(PawnAttacks[WHITE][12], squareBit(19) | squareBit(21));  // e2: d3 f3
    EXPECT_EQ(PawnAttacks[BLACK][55], squareBit(46));                  // h7: g6
    EXPECT_EQ(PawnAttacks[WHITE][60], 0u);
    EXPECT_EQ(Between[0][7], 0x7Eu);                   // a1-h1
    EXPECT_EQ(Between[0][63], 0x0040201008040200ull);  // a1-h8
    EXPECT_EQ(Between[4][60], 0x0010101010101000ull);  // e1-e8
    EXPECT_EQ(Between[0][1], 0u);
    EXPECT_EQ(Between[0][17], 0u);  // a knight's jump is no line
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) EXPECT_EQ(Between[a][b], Between[b][a]) << a << " " << b;
}

}  // namespace
