// The search's own generation, play and take-back against published leaf counts, and every node's
// incremental fields against a full recomputation.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "eval/search_board.h"
#include "search/search_move_generator.h"
#include "search/search_moves.h"
#include "search/search_perft.h"
#include "search_fixture.h"
#include "support/tool_run.h"

using namespace searchtest;

namespace {

// Checks the search's move handling in two ways: by leaf counts that searchPerft must reproduce,
// and by a walk that inspects the state after each legal move. Tests that work on the board
// directly load a position into the game, prepare the evaluation, compute the keys and fill
// eval.board, and only then take a NodeState from the root. That board is shared by the plies and
// must be undone move by move, while the NodeState is copied for each child and simply dropped.
class SearchPerftTest : public SearchTest {};

TEST_F(SearchPerftTest, StandardPositionsMatchPublishedCounts) {
    for (const PerftCase &c : readPerftFile("perft-standard.txt")) {
        setUp(c);
        // counts[0] belongs to depth 1; a case with fewer than four counts is checked only as deep
        // as it goes.
        for (int depth = 1; depth <= 4 && depth <= static_cast<int>(c.counts.size()); ++depth) {
            std::string failure;
            EXPECT_EQ(searchPerft(g.workPosition, g.sideToMove, depth, rootIncomingMove(g), &failure),
                      c.counts[depth - 1])
                << c.fen << " depth " << depth << " " << failure;
        }
    }
}

TEST_F(SearchPerftTest, RandomGamePositionsMatchReferenceCounts) {
    const std::vector<PerftCase> cases = readPerftFile("perft-random-public.txt");
    // Keeps a short or empty file from passing with hardly a position checked. Each case needs
    // three counts, as the loop below reads them without testing the size.
    ASSERT_GE(cases.size(), 150u);
    for (const PerftCase &c : cases) {
        setUp(c);
        for (int depth = 1; depth <= 3; ++depth)
            EXPECT_EQ(searchPerft(g.workPosition, g.sideToMove, depth, rootIncomingMove(g)), c.counts[depth - 1])
                << c.moves << " depth " << depth;
    }
}

// Chess960 through the search's own generation, play and take-back: the published positions to
// depth 4 (their castlings), every start position to depth 3 (its slots).
TEST_F(SearchPerftTest, Chess960PositionsMatchReferenceCounts) {
    // Set before setUp, because the FEN is read according to it. The fixture has a new game for
    // each test, so the flag does not reach the others.
    g.castlingRooks.chess960 = true;
    for (const char *file : {"perft-chess960-public.txt", "perft-chess960-starts.txt"}) {
        const bool starts = std::strstr(file, "starts") != nullptr;
        for (const PerftCase &c : readPerftFile(file)) {
            setUp(c);
            // Only this one depth is counted, so a start position needs at least three counts and
            // the other cases four.
            const int depth = starts ? 3 : 4;
            std::string failure;
            EXPECT_EQ(searchPerft(g.workPosition, g.sideToMove, depth, rootIncomingMove(g), &failure),
                      c.counts[depth - 1])
                << c.fen << " depth " << depth << " " << failure;
        }
    }
}

// Walks every line to the given depth; after each play the node must equal a recomputation, and
// after each take-back the board must be exactly as before.
template <int Side>
void walk(EvaluationState &eval, const NodeState &node, Move incoming, int depth, std::vector<std::string> &faults) {
    // One list per remaining depth, so a child at depth - 1 never overwrites the list its parent
    // is still stepping through. The depth must stay below 8; the callers pass 2 or 3.
    static ScoredMove lists[8][MAX_MOVES];
    ScoredMove *list = lists[depth];
    generateSearchMoves<Side>(eval.board, list, incoming, node);
    for (ScoredMove *entry = list; !isListEnd(*entry) && faults.size() < 5; ++entry) {
        const Move move = entry->move;
        const SearchBoard before = eval.board;
        NodeState child = node;
        PlayedMove played;
        // A refused move is skipped without a take-back, so the walk relies on playSearchMove
        // leaving the board unchanged when it returns false.
        if (!playSearchMove<Side>(eval, move, child, played)) continue;
        // The generator also lists moves that leave the mover's own king attacked. They are played
        // and taken back like the rest, but their nodes are neither compared nor walked deeper.
        if (!moverKingAttacked<Side>(eval.board, move)) {
            const std::string difference = compareWithRecomputation(eval, child);
            if (!difference.empty()) faults.push_back(moveText(move) + ": " + difference);
            if (depth > 1) walk<Side ^ 1>(eval, child, move, depth - 1, faults);
        }
        takeBackSearchMove<Side>(eval.board, move, played.captured);
        // The comparison runs over the bytes of the whole struct, so it does not depend on which
        // fields the recomputation looks at.
        if (std::memcmp(&before, &eval.board, sizeof before) != 0)
            faults.push_back(moveText(move) + ": board differs after the take-back");
    }
}

TEST_F(SearchPerftTest, IncrementalFieldsEqualRecomputationAndTakeBackRestoresTheBoard) {
    std::vector<PerftCase> cases = readPerftFile("perft-standard.txt");
    const std::vector<PerftCase> random = readPerftFile("perft-random-public.txt");
    cases.insert(cases.end(), random.begin(), random.end());
    // Chess960's castlings, where king or rook may stay or land on the other's square; read as
    // Chess960 reads them, which the standard positions' fields read the same as before.
    const std::vector<PerftCase> chess960 = readPerftFile("perft-chess960-public.txt");
    cases.insert(cases.end(), chess960.begin(), chess960.end());
    g.castlingRooks.chess960 = true;
    for (const PerftCase &c : cases) {
        setUp(c);
        Position root = g.workPosition;
        prepareEvaluation(eval, root);
        computeKeys(root);
        fillSearchBoard(eval.board, root);
        const NodeState node = nodeStateOf(root);
        // An error already in the root could show up again at the nodes below and be blamed on a
        // move, so it ends the test before the walk.
        ASSERT_EQ(compareWithRecomputation(eval, node), "");
        std::vector<std::string> faults;
        const int depth = c.fen.empty() ? 2 : 3;
        if (g.sideToMove == WHITE)
            walk<WHITE>(eval, node, rootIncomingMove(g), depth, faults);
        else
            walk<BLACK>(eval, node, rootIncomingMove(g), depth, faults);
        // gtest evaluates the streamed message only when the expectation fails, so faults[0] is
        // never read from an empty list.
        EXPECT_TRUE(faults.empty()) << (c.fen.empty() ? c.moves : c.fen) << "\n" << faults[0];
    }
}

}  // namespace

namespace {

TEST_F(SearchPerftTest, RecomputationNamesTheFirstFieldThatDiffers) {
    newGame(g);
    refreshLegalMoves(g);
    Position root = g.workPosition;
    prepareEvaluation(eval, root);
    computeKeys(root);
    fillSearchBoard(eval.board, root);
    NodeState node = nodeStateOf(root);
    NodeState child = node;
    PlayedMove played;
    ASSERT_TRUE(playSearchMove<WHITE>(eval, makeMove(sq("e2"), sq("e4")), child, played));
    EXPECT_EQ(compareWithRecomputation(eval, child), "");
    // Each copy starts again from the correct child, so exactly one field is wrong at a time;
    // rfind(text, 0) == 0 asks whether the report begins with that field's name.
    NodeState wrong = child;
    wrong.pawnFiles[WHITE] ^= 1;
    EXPECT_EQ(compareWithRecomputation(eval, wrong).rfind("pawnFiles of White is", 0), 0u);
    wrong = child;
    wrong.placementScore += 1;
    EXPECT_EQ(compareWithRecomputation(eval, wrong).rfind("placementScore", 0), 0u);
    wrong = child;
    wrong.pawnKey[1] ^= 4;
    EXPECT_EQ(compareWithRecomputation(eval, wrong).rfind("pawnKey check", 0), 0u);
    takeBackSearchMove<WHITE>(eval.board, makeMove(sq("e2"), sq("e4")), played.captured);
}

TEST(SearchPerftTool, SearchModePrintsTheDivideOfTheRulesPerft) {
    auto run = [](const std::string &args) { return runTool("torvane-perft", args).out; };
    const std::string search = run("--search 3 startpos moves e2e4 d7d5 e4e5 f7f5");
    const std::string rules = run("3 startpos moves e2e4 d7d5 e4e5 f7f5");
    EXPECT_NE(search.find("e5f6: "), std::string::npos) << "en passant after the last double step";
    std::vector<std::string> a, b;
    std::istringstream sa(search), sb(rules);
    for (std::string line; std::getline(sa, line);) a.push_back(line);
    for (std::string line; std::getline(sb, line);) b.push_back(line);
    // Sorting takes the order of the root moves out of the comparison; the count printed for each
    // move must still agree.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    EXPECT_NE(run("--search 4 fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1")
                  .find("Nodes searched: 4085603"),
              std::string::npos);
}

}  // namespace

namespace {

TEST_F(SearchPerftTest, NineQueensASideStayWithinTheLists) {
    // More moves than any game reaches: every list must hold them all.
    setUp("qQq2Qq1/1q6/q5Q1/2Q5/k2q3Q/7Q/1qqQQ2K/1Q3q2 w - - 0 1");
    Position root = g.workPosition;
    prepareEvaluation(eval, root);
    computeKeys(root);
    fillSearchBoard(eval.board, root);
    const NodeState node = nodeStateOf(root);
    static ScoredMove list[MAX_MOVES];
    const int count = generateSearchMoves<WHITE>(eval.board, list, NO_MOVE, node);
    EXPECT_GT(count, 120) << "more than the 120 entries a game list once had";
    // Strictly below, because the mark that ends the list takes an entry too.
    EXPECT_LT(count, MAX_MOVES);
    uint64_t rules = 0;
    // The game's list can hold illegal moves, marked as such; each unmarked one adds 1, which
    // gives the legal count that depth 1 must return.
    for (const ScoredMove *e = g.legalMoves; !isListEnd(*e); ++e) rules += !isMarkedIllegal(*e);
    EXPECT_EQ(searchPerft(g.workPosition, WHITE, 1), rules);
    // And a search over them: its lists, the root copy and the ordering hold every entry.
    searchToDepth(3);
    EXPECT_FALSE(isMarkedIllegal(bestMove()));
    EXPECT_TRUE(listContains(g.legalMoves, bestMove()));
}

}  // namespace
