#include "eval/mobility.h"

#include "eval_fixture.h"

using namespace evaltest;

namespace {

class MobilityTest : public EvalTest {};

uint64_t bits(std::initializer_list<const char *> squares) {
    uint64_t mask = 0;
    for (const char *s : squares) mask |= uint64_t{1} << sq(s);
    return mask;
}

}  // namespace

TEST_F(MobilityTest, KingZoneCentres) {
    // Black's king on g8: the zone reaches from g7 down to the sixth rank; on g1 it is centred on g1.
    EXPECT_EQ(kingZone(sq("g8"), BLACK), bits({"f8", "g8", "h8", "f7", "g7", "h7", "f6", "g6", "h6"}));
    EXPECT_EQ(kingZone(sq("g1"), BLACK), bits({"f1", "g1", "h1", "f2", "g2", "h2"}));
    EXPECT_EQ(kingZone(sq("g1"), WHITE), bits({"f1", "g1", "h1", "f2", "g2", "h2", "f3", "g3", "h3"}));
    EXPECT_EQ(kingZone(sq("g8"), WHITE), bits({"f8", "g8", "h8", "f7", "g7", "h7"}));
}

TEST_F(MobilityTest, MobilityHitsAndZoneAttack) {
    struct {
        const char *fen;
        int expected;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
        // Queen h1: 19 empty squares, one hit (the king on h8); it sees three zone squares, but a
        // lone queen counts as two attackers only.
        {"7k/8/8/8/8/8/8/K6Q b - - 0 1", 10 * (19 + 1)},
        // A knight on f5 adds 8 squares and two zone squares; with three attackers the zone weight
        // 3 x 2 + 2 x 4 counts half.
        {"7k/8/8/5N2/8/8/8/K6Q b - - 0 1", 10 * (27 + 1 + 7)},
        // An own pawn on h6 stops the queen without a hit, yet its square is in the zone; the pawn
        // in the h-pawn slot near the zone centre adds 5.
        {"7k/8/7P/8/8/8/8/K6Q w - - 0 1", 10 * 17},
        {"7k/8/7P/5N2/8/8/8/K6Q w - - 0 1", 10 * (24 + (2 + 8 + 5) / 2)},
    };
    for (const auto &c : cases) {
        setUp(c.fen);
        EXPECT_EQ(evaluateMobility(eval.board), c.expected) << c.fen;
    }
}
