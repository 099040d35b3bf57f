// The evaluation against its reference copy, term by term: on every position of the random games
// (put on the board as at a search root) and on positions reached from them by random moves played
// with the search's own play and take-back, so that whatever the search keeps beside the piece
// arrays is checked along the way.
#include <cstring>
#include <random>
#include <string>

#include "eval/king_safety.h"
#include "eval/mobility.h"
#include "eval/pawn_hash_table.h"
#include "eval/pawn_structure.h"
#include "eval/piece_patterns.h"
#include "eval_fixture.h"
#include "reference_evaluation.h"
#include "search/search_move_generator.h"
#include "search/search_moves.h"

using namespace evaltest;

namespace {

// Positions from the speed check and the bench: crowded middle games with every kind of piece.
const char *const MiddleGames[] = {
    "r1bq1rk1/2pnbppp/p2p1n2/1p2p3/3PP3/1BP2N1P/PP3PP1/RNBQR1K1 w - - 1 11",
    "r1bq1rk1/pp1nbppp/2p1p3/3n2B1/2BP4/2N1PN2/PP3PPP/2RQK2R w K - 1 10",
    "r2q1rk1/1p1nbppp/p2pbn2/4p3/4P3/1NN1BP2/PPPQ2PP/2KR1B1R w - - 5 11",
    "r1bq1rk1/pppnn1bp/3p2p1/3Ppp2/2P1P3/2NN4/PP2BPPP/R1BQ1RK1 w - - 0 11",
    "r1b2rk1/pp1nqppp/2n1p3/3pP3/2pP1P2/2N2N2/PPPQ2PP/2KR1B1R w - - 0 11",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - 0 1",
};

// Every term of the engine next to the reference's; the first difference, or "".
std::string compareTerms(EvaluationState &eval, NodeState node, int side) {
    // The node is a copy, so classifying it leaves the caller's untouched. Roots arrive classified
    // by putOnBoard, but the children made in randomLine get their stage for these terms here.
    classifyStage(node);
    auto differ = [](const char *name, int engine, int expected) {
        return engine == expected
                   ? std::string()
                   : std::string(name) + " " + std::to_string(engine) + " instead of " + std::to_string(expected);
    };
    std::string d;
    // Only the first difference is kept. The arguments are evaluated before the call, so both
    // versions of a later term still run after a fault, but their results are ignored.
    auto check = [&](const char *name, int engine, int expected) {
        if (d.empty()) d = differ(name, engine, expected);
    };
    check("developmentPatterns", developmentPatterns(eval.board, node),
          reference::developmentPatterns(eval.board, node));
    check("trappedPieces", trappedPieces(eval.board, node), reference::trappedPieces(eval.board, node));
    check("trappedRooks", trappedRooks(eval.board, node), reference::trappedRooks(eval.board, node));
    check("castlingState", castlingState(node), reference::castlingState(node));
    check("queensAgainstKings", queensAgainstKings(eval.board, node), reference::queensAgainstKings(eval.board, node));
    check("kingShelterAndAttack", kingShelterAndAttack(eval.board, node),
          reference::kingShelterAndAttack(eval.board, node));
    check("evaluateMobility", evaluateMobility(eval.board), reference::evaluateMobility(eval.board));
    // Every square is tried for both attackers, not just the squares where kings stand. The loop
    // condition ends the scan after the first square with a fault.
    for (int square = 0; square < 64 && d.empty(); ++square)
        for (int attacker = 0; attacker < 2; ++attacker)
            check("heavyPiecesOnFile", heavyPiecesOnFile(eval.board, attacker, square, node),
                  reference::heavyPiecesOnFile(eval.board, attacker, square, node));

    // The engine's pawn score and passers are checked against the reference first and then handed
    // to both versions of the later terms. A fault in the pawn code is thus reported as such and
    // not as a difference in a term that builds on it.
    int whitePasser = 0, blackPasser = 0, refWhitePasser = 0, refBlackPasser = 0;
    const int pawns = evaluatePawns(eval.board, node, side, whitePasser, blackPasser);
    check("evaluatePawns", pawns, reference::evaluatePawns(eval.board, node, side, refWhitePasser, refBlackPasser));
    check("white passer", whitePasser, refWhitePasser);
    check("black passer", blackPasser, refBlackPasser);

    // The frame's terms, each from empty sums.
    auto sumsDiffer = [&](const char *name, auto engine, auto expected) {
        // Both sides start from zero, so a difference belongs to this term alone. The sums are
        // compared as raw bytes, and the number in the message is the result of memcmp, which
        // tells that they differ but not by how much.
        EvaluationSums a{0, 0, 0, 0, 0}, b{0, 0, 0, 0, 0};
        engine(a);
        expected(b);
        check(name, std::memcmp(&a, &b, sizeof a), 0);
    };
    sumsDiffer(
        "addEarlySorties", [&](EvaluationSums &s) { addEarlySorties(eval.board, node, s); },
        [&](EvaluationSums &s) { reference::addEarlySorties(eval.board, node, s); });
    sumsDiffer(
        "addOpenFiles", [&](EvaluationSums &s) { addOpenFiles(eval.board, node, s); },
        [&](EvaluationSums &s) { reference::addOpenFiles(eval.board, node, s); });
    sumsDiffer(
        "addConnectedRooks", [&](EvaluationSums &s) { addConnectedRooks(eval.board, s); },
        [&](EvaluationSums &s) { reference::addConnectedRooks(eval.board, s); });
    sumsDiffer(
        "addSeventhRank", [&](EvaluationSums &s) { addSeventhRank(eval.board, s); },
        [&](EvaluationSums &s) { reference::addSeventhRank(eval.board, s); });
    sumsDiffer(
        "addPasserProximity", [&](EvaluationSums &s) { addPasserProximity(eval.board, whitePasser, blackPasser, s); },
        [&](EvaluationSums &s) { reference::addPasserProximity(eval.board, whitePasser, blackPasser, s); });
    sumsDiffer(
        "addTradeBonus", [&](EvaluationSums &s) { addTradeBonus(eval.tables, node, pawns, s); },
        [&](EvaluationSums &s) { reference::addTradeBonus(eval.tables, node, pawns, s); });
    sumsDiffer(
        "addBlockedPasser", [&](EvaluationSums &s) { addBlockedPasser(eval.board, whitePasser, blackPasser, s); },
        [&](EvaluationSums &s) { reference::addBlockedPasser(eval.board, whitePasser, blackPasser, s); });
    sumsDiffer(
        "addEndgameTerms",
        [&](EvaluationSums &s) { addEndgameTerms(eval.board, node, side, whitePasser, blackPasser, s); },
        [&](EvaluationSums &s) { reference::addEndgameTerms(eval.board, node, side, whitePasser, blackPasser, s); });
    // Each version gets its own node, so nothing that one evaluation might write there can reach
    // the other. Both nodes are then used again for the opposite side.
    NodeState a = node, b = node;
    check("evaluate", evaluate(eval, side, a), reference::evaluate(eval, side, b));
    check("evaluate for the other side", evaluate(eval, 1 - side, a), reference::evaluate(eval, 1 - side, b));
    return d;
}

// Runs without the pawn cache, so that every call computes the pawn terms afresh.
class EvaluationEquivalenceTest : public EvalTest {
protected:
    // The table pointer is global and outlives the test, so the fixture puts it aside and hands it
    // back. TearDown runs even after a failed ASSERT, so later tests find the table as it was.
    PawnHashSlot *savedTable = nullptr;
    void SetUp() override {
        EvalTest::SetUp();
        savedTable = pawnHashTable;
        pawnHashTable = nullptr;
    }
    void TearDown() override {
        pawnHashTable = savedTable;
        EvalTest::TearDown();
    }
};

TEST_F(EvaluationEquivalenceTest, EveryTermMatchesOnTheRandomGamePositions) {
    int compared = 0;
    for (const SidedPosition &p : gamePositions()) {
        const NodeState root = putOnBoard(eval, p.position);
        const std::string d = compareTerms(eval, root, p.side);
        ASSERT_EQ(d, "") << "position " << compared;
        // The mirror is one more position to compare, with the colours exchanged and hence the
        // other side to move. Engine and reference are compared on it; its score is not compared
        // with that of the unmirrored position.
        const NodeState turned = putOnBoard(eval, mirrored(p.position));
        ASSERT_EQ(compareTerms(eval, turned, 1 - p.side), "") << "mirror of position " << compared;
        ++compared;
    }
    // Without this bound the test would pass with nothing compared if the game file yielded no
    // positions.
    EXPECT_GT(compared, 5000);
}

// Plays up to `plies` random legal moves of the search from the node, comparing the terms after
// each, then takes them all back; returns the first fault.
template <int Side>
std::string randomLine(EvaluationState &eval, const NodeState &node, Move incoming, int plies, std::mt19937 &random) {
    // The recursion alternates the Side parameter and counts plies down to 0, so a line that meets
    // no fault or dead end is taken back from its last move to its first.
    if (plies == 0) return "";
    ScoredMove list[MAX_MOVES];
    const int n = generateSearchMoves<Side>(eval.board, list, incoming, node);
    // Moves are drawn with repetition, up to twice the list's length. With an empty list the loop
    // body never runs, which also keeps the modulo by n from dividing by zero.
    for (int tries = 0; tries < 2 * n; ++tries) {
        const Move move = entryMove(list[random() % n]);
        // The move changes a copy of the node, so only the board needs taking back afterwards.
        NodeState child = node;
        PlayedMove played;
        // A refused move is skipped without a take-back; only moves that were played reach the one
        // below.
        if (!playSearchMove<Side>(eval, move, child, played)) continue;
        std::string fault;
        // The generator can give moves that leave the mover's own king attacked. Such a move is
        // played, not compared, taken back, and another one is drawn.
        if (!moverKingAttacked<Side>(eval.board, move)) {
            fault = compareTerms(eval, child, Side ^ 1);
            // The move is named only at the ply where the terms differ. A fault from deeper down
            // is passed up unchanged, so the message holds the last move and not the whole line.
            if (fault.empty())
                fault = randomLine<Side ^ 1>(eval, child, move, plies - 1, random);
            else
                fault = "after " + std::to_string(move) + ": " + fault;
            // Marks that a legal move was found. The loop itself reaches the body with at most 2 *
            // n - 1, so the test after the take-back cannot confuse the two.
            tries = 2 * n;
        }
        // Runs before any return, faults included, so every level leaves the board as it found it.
        takeBackSearchMove<Side>(eval.board, move, played.captured);
        if (!fault.empty() || tries == 2 * n) return fault;
    }
    // No legal move turned up: mate, stalemate, or merely unlucky draws. The line ends early and
    // counts as faultless.
    return "";
}

TEST_F(EvaluationEquivalenceTest, EveryTermMatchesAlongRandomLinesOfTheSearch) {
    // The seed is fixed and the sequence of mt19937 is laid down by the C++ standard, so a failing
    // line number can be reproduced.
    std::mt19937 random(20240614);
    std::vector<SidedPosition> starts;
    for (const char *fen : MiddleGames) {
        ASSERT_EQ(readFen(g, fen), 0) << fen;
        starts.push_back({g.workPosition, g.sideToMove});
    }
    const std::vector<SidedPosition> &games = gamePositions();
    // Every seventh game position is a start. With more than 5000 positions that makes at least
    // 715 starts, each played eight times.
    for (size_t i = 0; i < games.size(); i += 7) starts.push_back(games[i]);
    int lines = 0;
    for (const SidedPosition &p : starts)
        for (int repeat = 0; repeat < 8; ++repeat) {
            // The position is put on the board anew for each repeat, while the generator runs on,
            // so the eight lines from one start draw different random numbers.
            Position root = p.position;
            const NodeState node = putOnBoard(eval, root);
            const SearchBoard before = eval.board;
            // The side is a template parameter, so the run-time value has to be turned into one of
            // two calls. The incoming move 0 means that no move led to the root.
            const std::string fault = p.side == WHITE ? randomLine<WHITE>(eval, node, 0, 60, random)
                                                      : randomLine<BLACK>(eval, node, 0, 60, random);
            ASSERT_EQ(fault, "") << "line " << lines;
            // After a line without faults the board must match the snapshot byte for byte. This
            // checks that take-back restores everything the board holds, including anything the
            // terms themselves do not read.
            ASSERT_EQ(std::memcmp(&before, &eval.board, sizeof before), 0) << "line " << lines;
            ++lines;
        }
}

}  // namespace
