/*
 * Drives the game record forwards and backwards and checks the whole state after each step.
 * Snapshot captures what a take-back has to bring back, while expectConsistent recomputes
 * material, keys and the move list from the board, so that an error in the incremental updates
 * shows up as a difference. The random-game test joins the two: it records a state per ply, then
 * unwinds and compares in reverse. The other tests pin down single rules on short lines or small
 * placements, and several rely on the fixture's game g standing at the initial position when they
 * begin.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board_fixture.h"

namespace {

using boardtest::BoardTest;
using boardtest::listText;
using boardtest::mv;
using boardtest::setUp;
using boardtest::sq;

// Everything a take-back must restore exactly.
struct Snapshot {
    std::vector<int32_t> fields;
    std::string list;
    explicit Snapshot(const Game &g) {
        // Accepts a pointer to any element type, so arrays of different types land in one int32_t
        // vector. The order of the calls below fixes the layout, which makes a plain vector
        // comparison enough.
        auto add = [this](const auto *p, int n) { fields.insert(fields.end(), p, p + n); };
        add(g.workPosition.pieceSquare, 32);
        add(g.workPosition.board, 64);
        // The 33rd entry belongs to the pseudo-slot that empty squares refer to. Kinds are
        // captured because a promotion changes the kind of the pawn's slot in place, and a
        // take-back has to turn it back.
        add(g.workPosition.pieceKind, 33);
        add(g.workPosition.castleKingside, 2);
        add(g.workPosition.castleQueenside, 2);
        fields.push_back(g.sideToMove);
        fields.push_back(g.epSquare);
        fields.push_back(g.currentPly);
        // The text keeps the order of the entries and the "!" of illegal ones, so a list rebuilt
        // in another order counts as a difference.
        list = listText(g.legalMoves);
    }
    // Covers fields and list only. Keys, history, lastMovePlayed and resultState are outside a
    // Snapshot, so tests that depend on them check them by name.
    bool operator==(const Snapshot &) const = default;
};

// The game's state checked against a recomputation from its board alone.
void expectConsistent(const Game &g, bool keysCurrent) {
    const Position &p = g.workPosition;
    // A negative square means that the slot's piece is off the board. This loop checks slot to
    // square and the next one square to slot; together they prove that the two arrays are inverse
    // to each other.
    for (int slot = 0; slot < 32; ++slot)
        if (p.pieceSquare[slot] >= 0) {
            ASSERT_EQ(p.board[p.pieceSquare[slot]], slot);
        }
    int occupied = 0, balance = 0;
    for (int square = 0; square < 64; ++square) {
        const int slot = p.board[square];
        if (slot == EMPTY) continue;
        ++occupied;
        ASSERT_EQ(p.pieceSquare[slot], square);
        // The balance is White minus Black, and the value is read by slot, so a promoted pawn
        // counts as its new piece.
        balance += isWhiteSlot(slot) ? p.pieceValue[slot] : -p.pieceValue[slot];
    }
    int placed = 0;
    for (int slot = 0; slot < 32; ++slot) placed += p.pieceSquare[slot] >= 0;
    ASSERT_EQ(occupied, placed);
    ASSERT_EQ(p.materialBalance, balance);
    if (keysCurrent) {
        // computeKeys writes into the position it is given, so it works on a copy and the game
        // under test stays untouched.
        Position fresh = p;
        computeKeys(fresh);
        ASSERT_EQ(fresh.hashKey[0], p.hashKey[0]);
        ASSERT_EQ(fresh.hashKey[1], p.hashKey[1]);
        ASSERT_EQ(fresh.pawnKey[0], p.pawnKey[0]);
    }
    // The list is what the generator gives for the board, plus en-passant captures exactly when the
    // last move created a target.
    Position fresh = p;
    // With NO_MOVE the generator plays nothing first and lists the moves of the side in its name.
    // Since en passant is offered only for a double step played in the same call, this list never
    // holds such a capture.
    MoveList list;
    if (g.sideToMove == WHITE)
        makeAndGenerateWhite(list, NO_MOVE, fresh);
    else
        makeAndGenerateBlack(list, NO_MOVE, fresh);
    std::string withoutEp, text = listText(g.legalMoves);
    bool anyEp = false;
    for (const ScoredMove *e = g.legalMoves; !isListEnd(*e); ++e) {
        if (moveKind(e->move) == MOVE_EN_PASSANT) {
            anyEp = true;
            continue;
        }
        // listText reads up to the end marker, so a single entry needs an empty one behind it to
        // form a list of its own.
        ScoredMove one[2] = {*e, ScoredMove{}};
        if (!withoutEp.empty()) withoutEp += ' ';
        withoutEp += listText(one);
    }
    ASSERT_EQ(withoutEp, listText(list));
    // Captures marked illegal count here too. Zero can stand for "no target" because square 0 is
    // a1, which no pawn can pass over.
    ASSERT_EQ(anyEp, g.epSquare != 0) << text;
}

// Random games from the start, each move checked against recomputation, then taken back move by move
// to the start with every intermediate state compared to the one recorded on the way forward.
TEST_F(BoardTest, RandomGamesPlayAndTakeBackExactly) {
    // A fixed seed gives the same games on each run, so the game number in a failure message is
    // enough to find the game again.
    uint32_t seed = 12345;
    auto random = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        // The low eight bits are dropped because the low bits of such a generator repeat with very
        // short periods.
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    int kindsSeen[8] = {};
    for (int game = 0; game < 60; ++game) {
        newGame(g);
        refreshLegalMoves(g);
        // states[0] is the start and states[n] the state after n moves, which the way back relies
        // on.
        std::vector<Snapshot> states{Snapshot(g)};
        for (int ply = 0; ply < 180; ++ply) {
            std::vector<Move> legal, special;
            for (const ScoredMove *e = g.legalMoves; !isListEnd(*e); ++e) {
                if (isMarkedIllegal(*e)) continue;
                legal.push_back(e->move);
                // A special move goes into both lists, so it can also be drawn from the full one.
                if (moveKind(e->move) != 0) special.push_back(e->move);
            }
            if (legal.empty()) break;
            // Favour castling, en passant and promotions so that every kind is played often.
            const Move move =
                !special.empty() && random(2) ? special[random(special.size())] : legal[random(legal.size())];
            // The kind sits above the two squares in the move word; shifting by 12 turns it into
            // an index from 0 to 7.
            ++kindsSeen[moveKind(move) >> 12];
            const int status = playMove(g, move);
            // The move comes from the list with its kind attached, so neither a refusal nor a
            // request for the promotion piece may come back.
            ASSERT_GE(status, 0);
            ASSERT_NE(status, MOVE_NEEDS_PROMOTION);
            // After mate, stalemate or insufficient material the keys are left out of the
            // comparison; the board and list checks still run.
            expectConsistent(g, status == MOVE_OK || status == MOVE_REPETITION || status == MOVE_FIFTY_MOVES);
            // A failed ASSERT inside the helper returns from the helper only, so the test has to
            // stop itself here.
            if (HasFatalFailure()) return;
            states.emplace_back(g);
            // Repetition and the fifty-move rule do not end the loop: the game accepts further
            // moves after them.
            if (status == MOVE_CHECKMATE || status == MOVE_STALEMATE || status == MOVE_INSUFFICIENT_MATERIAL) break;
        }
        for (size_t back = states.size() - 1; back > 0; --back) {
            ASSERT_EQ(takeBack(g), 0);
            ASSERT_TRUE(Snapshot(g) == states[back - 1])
                << "game " << game << " after taking back to ply " << back - 1 << "\n"
                << Snapshot(g).list << "\n"
                << states[back - 1].list;
        }
        // At the start of the record there is nothing left to take back, which is reported as 1.
        ASSERT_EQ(takeBack(g), 1);
    }
    for (int kind = 0; kind < 8; ++kind) EXPECT_GT(kindsSeen[kind], 0) << "move kind " << kind;
}

// After e2e4 no black pawn stands beside e4, so the target stays 0. With White's pawn on e5, f7f5
// does set it, to f6, the square passed over.
TEST_F(BoardTest, DoubleStepSetsTheTargetOnlyBesideAnEnemyPawn) {
    EXPECT_EQ(g.currentPly, -1);
    EXPECT_EQ(countLegalMoves(g.legalMoves), 20);
    EXPECT_EQ(playMove(g, mv("e2e4")), MOVE_OK);
    EXPECT_EQ(g.epSquare, 0);
    play({"d7d5", "e4e5"});
    EXPECT_EQ(playMove(g, mv("f7f5")), MOVE_OK);
    EXPECT_EQ(g.epSquare, sq("f6"));
    EXPECT_EQ(playMove(g, mv("e5f6")), MOVE_OK);  // typed without its kind, matched on the squares
    EXPECT_EQ(pieceOn(g, "f5"), '.');
    // The record holds the list's move with its kind, not the bare squares that were passed in.
    EXPECT_EQ(g.history[g.currentPly].move, mv("e5f6ep"));
    // Black's slots start at 16, pawns at offset 8, and f is file 5: 16 + 8 + 5 = 29. The captured
    // piece is found on f5, although the move ends on f6.
    EXPECT_EQ(g.history[g.currentPly].captured, 29);  // Black's f-pawn
    EXPECT_EQ(g.lastMovePlayed, mv("e5f6ep"));
}

TEST_F(BoardTest, PromotionNeedsItsPieceAndPlaysTheOneNamed) {
    ASSERT_EQ(setUp(g, "k7/4P3/8/8/8/8/8/4K3", WHITE), 0);
    const Snapshot before(g);
    // The bare squares match four promotions, so the move is turned down before anything is
    // changed or recorded.
    EXPECT_EQ(playMove(g, mv("e7e8")), MOVE_NEEDS_PROMOTION);
    EXPECT_TRUE(Snapshot(g) == before);
    EXPECT_EQ(g.historyLast, -1);
    EXPECT_EQ(playMove(g, mv("e7e8n")), MOVE_INSUFFICIENT_MATERIAL);  // king and knight against king
    EXPECT_EQ(pieceOn(g, "e8"), 'N');
    EXPECT_EQ(g.history[0].move, mv("e7e8n"));
    ASSERT_EQ(takeBack(g), 0);
    EXPECT_EQ(pieceOn(g, "e7"), 'P');
    EXPECT_EQ(playMove(g, mv("e7e8q")), MOVE_OK);
}

TEST_F(BoardTest, MateEndsTheGameAndRefusesFurtherMoves) {
    play({"f2f3", "e7e5", "g2g4"});
    EXPECT_EQ(playMove(g, mv("d8h4")), MOVE_CHECKMATE);
    EXPECT_EQ(g.resultState, GAME_CHECKMATE);
    EXPECT_EQ(countLegalMoves(g.legalMoves), 0);
    // The king's step to f2 runs into the queen's diagonal from h4, so it is no legal entry even
    // apart from the game being over.
    EXPECT_EQ(playMove(g, mv("e1f2")), MOVE_NOT_LEGAL);
    ASSERT_EQ(takeBack(g), 0);
    EXPECT_EQ(g.resultState, GAME_ON);
    EXPECT_EQ(g.sideToMove, BLACK);
}

TEST_F(BoardTest, TakingBackCastlingRestoresKingRookAndRights) {
    play({"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5"});
    const Snapshot before(g);
    EXPECT_EQ(playMove(g, mv("e1g1")), MOVE_OK);
    EXPECT_EQ(pieceOn(g, "f1"), 'R');
    EXPECT_EQ(pieceOn(g, "h1"), '.');
    EXPECT_EQ(g.workPosition.castleKingside[WHITE], CASTLED);
    // Castling on one side uses up both rights: the side played becomes CASTLED, the other is
    // lost.
    EXPECT_EQ(g.workPosition.castleQueenside[WHITE], CASTLING_LOST);
    ASSERT_EQ(takeBack(g), 0);
    EXPECT_TRUE(Snapshot(g) == before);
    EXPECT_EQ(g.workPosition.pieceSquare[WHITE_KING_SLOT], sq("e1"));
    EXPECT_EQ(g.workPosition.pieceSquare[WHITE_H_ROOK], sq("h1"));
    EXPECT_EQ(g.workPosition.castleKingside[WHITE], CASTLING_POSSIBLE);
    EXPECT_EQ(g.workPosition.castleQueenside[WHITE], CASTLING_POSSIBLE);
    // A take-back clears lastMovePlayed; it does not go back to f8c5, which is then the last move
    // in the record.
    EXPECT_EQ(g.lastMovePlayed, NO_MOVE);
}

TEST_F(BoardTest, HistoryGrowsPastItsFirstRoomAndKeepsEveryMove) {
    const char *cycle[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int ply = 0; ply < 300; ++ply) {
        ASSERT_GE(playMove(g, mv(cycle[ply % 4])), 0) << ply;  // draws are claimed, the game goes on
        // Plies count from 0, so at 259 the 260th move has just filled the first room exactly and
        // no growth is due yet.
        if (ply == 259) {
            EXPECT_EQ(g.historyCapacity, 260);
        }
    }
    EXPECT_EQ(g.historyCapacity, 300);
    EXPECT_EQ(g.currentPly, 299);
    for (int ply = 0; ply < 300; ++ply) ASSERT_EQ(g.history[ply].move, mv(cycle[ply % 4])) << ply;
    for (int ply = 0; ply < 300; ++ply) ASSERT_EQ(takeBack(g), 0);
    EXPECT_EQ(takeBack(g), 1);
    // The four-move cycle returns to the initial placement, so the list must open with the same
    // two knight moves, nine characters in all.
    EXPECT_EQ(listText(g.legalMoves).substr(0, 9), "b1c3 b1a3");
    newGame(g);
    EXPECT_EQ(g.historyCapacity, 260);
}

TEST_F(BoardTest, TakeBackBehindADoubleStepOffersEnPassantAgain) {
    play({"e2e4", "g8f6", "e4e5", "d7d5"});
    ASSERT_EQ(g.epSquare, sq("d6"));
    // The target cannot be read off the board, since the same placement reached otherwise offers
    // no capture. The take-back therefore has to bring back more than the pieces.
    const Snapshot afterDoubleStep(g);
    play({"g1f3"});
    EXPECT_EQ(g.epSquare, 0);
    ASSERT_EQ(takeBack(g), 0);
    EXPECT_TRUE(Snapshot(g) == afterDoubleStep) << listText(g.legalMoves);
    EXPECT_EQ(playMove(g, mv("e5d6")), MOVE_OK);
    EXPECT_EQ(pieceOn(g, "d5"), '.');
}

TEST_F(BoardTest, SetUpReportsIllegalMatedAndStalematePositions) {
    struct Case {
        const char *placement;
        // result is what setUp returns. Mate and stalemate still return 0 and are told apart only
        // by the state.
        int side, result;
        ResultState state;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3", WHITE, 0, GAME_ON},
        {"4k3/8/8/8/8/8/8/4K2R", WHITE, 0, GAME_ON},
        {"4k3/4R3/8/8/8/8/8/4K3", WHITE, ILLEGAL_MOVE, GAME_ILLEGAL_SETUP},  // Black, not to move, stands in check
        {"4k3/4R3/4K3/8/8/8/8/8", BLACK, 0, GAME_ON},
        {"4k2R/8/4K3/8/8/8/8/8", BLACK, 0, GAME_CHECKMATE},
        {"7k/5Q2/6K1/8/8/8/8/8", BLACK, 0, GAME_STALEMATE},
    };
    for (const Case &c : cases) {
        play({});
        EXPECT_EQ(setUp(g, c.placement, c.side), c.result) << c.placement;
        EXPECT_EQ(g.resultState, c.state) << c.placement;
        EXPECT_EQ(g.sideToMove, c.side);
        EXPECT_EQ(g.currentPly, -1);
        if (c.state == 1) {
            EXPECT_TRUE(isListEnd(g.legalMoves[0]));
        }
        EXPECT_EQ(takeBack(g), 1);
    }
}

TEST_F(BoardTest, SetUpEnPassantTargetAddsTheCapture) {
    // White has just played e2-e4 beside the d4 pawn; without the capture Black would be stalemated.
    ASSERT_EQ(setUp(g, "6R1/8/8/8/3pP3/3B3K/8/7k", BLACK), 0);
    // setUp knows nothing of the double step: d3 blocks the pawn, and the rook on g8 and the king
    // on h3 cover the squares around h1.
    EXPECT_EQ(g.resultState, GAME_STALEMATE);
    // Targets to be turned down: e6 is on the wrong rank for Black, d3 is occupied, f3 has no pawn
    // beyond it on f4, and 0 names no target.
    struct Refused {
        int target;
    } refused[] = {{sq("e6")}, {sq("d3")}, {sq("f3")}, {0}};
    for (Refused r : refused) EXPECT_EQ(addEnPassantTarget(g, r.target), 0) << r.target;
    EXPECT_EQ(addEnPassantTarget(g, sq("e3")), 1);
    EXPECT_EQ(addEnPassantTarget(g, sq("e3")), 0);  // not listed twice
    EXPECT_EQ(g.epSquare, sq("e3"));
    EXPECT_EQ(g.resultState, GAME_ON);
    EXPECT_EQ(listText(g.legalMoves), "!h1h2 !h1g1 !h1g2 d4e3ep");
    const Snapshot start(g);
    EXPECT_EQ(playMove(g, mv("d4e3")), MOVE_OK);
    EXPECT_EQ(pieceOn(g, "e4"), '.');
    EXPECT_EQ(pieceOn(g, "e3"), 'p');
    EXPECT_EQ(g.history[0].captured, 12);  // White's e-pawn
    ASSERT_EQ(takeBack(g), 0);
    // The target came from addEnPassantTarget and not from a played move, so this checks that it
    // survives going back to an empty record.
    EXPECT_TRUE(Snapshot(g) == start) << listText(g.legalMoves);

    // The start square must be empty, and the pawn beyond the target must be the opponent's.
    ASSERT_EQ(setUp(g, "4k3/8/8/8/3pP3/8/4N3/4K3", BLACK), 0);
    EXPECT_EQ(addEnPassantTarget(g, sq("e3")), 0);
    ASSERT_EQ(setUp(g, "4k3/8/8/8/3pp3/8/8/4K3", BLACK), 0);
    EXPECT_EQ(addEnPassantTarget(g, sq("e3")), 0);
    // A pinned capturer is listed, marked illegal, and still names the target.
    ASSERT_EQ(setUp(g, "8/8/8/8/k2pP2R/8/8/4K3", BLACK), 0);
    // The capture would take both d4 and e4 off the fourth rank and open the line from the h4 rook
    // to the king on a4. The result is still 1, since it tells that a capture was listed, not that
    // it is legal.
    EXPECT_EQ(addEnPassantTarget(g, sq("e3")), 1);
    EXPECT_TRUE(listText(g.legalMoves).ends_with("!d4e3ep")) << listText(g.legalMoves);
    EXPECT_EQ(g.epSquare, sq("e3"));
    // White to move after Black's double step.
    ASSERT_EQ(setUp(g, "4k3/8/8/2Pp1P2/8/8/8/4K3", WHITE), 0);
    // Only the c5 pawn stands beside d5; the f5 pawn is two files away. With White to move a
    // target on the third rank is refused.
    EXPECT_EQ(addEnPassantTarget(g, sq("d6")), 1);
    EXPECT_EQ(addEnPassantTarget(g, sq("d3")), 0);
}

TEST_F(BoardTest, ACorruptListEntryIsRefusedWithoutChangingTheGame) {
    play({"e2e4", "e7e5"});  // leaves a last move behind that the refusal must keep
    // Pretend the list offered the king a step onto the rook's file, unmarked.
    ASSERT_EQ(setUp(g, "4k3/8/8/8/8/8/8/3rK3", WHITE), 0);
    ScoredMove corrupt[] = {ScoredMove(mv("e1d2"), 3), ScoredMove{}};
    // The second entry ends the list. Unmarked, the king move passes the lookup, so only the test
    // for an attacked king can stop it, hence MOVE_INTERNAL_ERROR instead of MOVE_NOT_LEGAL.
    std::memcpy(g.legalMoves, corrupt, sizeof corrupt);
    const Snapshot before(g);
    const Move lastMove = g.lastMovePlayed;
    EXPECT_EQ(playMove(g, mv("e1d2")), MOVE_INTERNAL_ERROR);
    EXPECT_EQ(g.currentPly, -1);
    EXPECT_EQ(g.historyLast, -1);
    EXPECT_EQ(g.lastMovePlayed, lastMove);
    EXPECT_TRUE(Snapshot(g) == before);
}

}  // namespace
