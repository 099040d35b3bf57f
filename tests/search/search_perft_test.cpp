// The search's own generation, play and take-back against published leaf counts, and every node's
// incremental fields against a full recomputation.
#include <cstring>

#include "search/search_board.h"
#include "search/search_move_generator.h"
#include "search/search_moves.h"
#include "search/search_perft.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

class SearchPerftTest : public SearchTest {};

TEST_F(SearchPerftTest, StandardPositionsMatchPublishedCounts) {
    for (const PerftCase &c : readPerftFile("perft-standard.txt")) {
        setUp(c);
        for (int depth = 1; depth <= 4 && depth <= static_cast<int>(c.counts.size()); ++depth) {
            std::string failure;
            EXPECT_EQ(searchPerft(g.workPosition, g.sideToMove, depth, rootIncomingMove(g), &failure), c.counts[depth - 1])
                << c.fen << " depth " << depth << " " << failure;
        }
    }
}

TEST_F(SearchPerftTest, RandomGamePositionsMatchReferenceCounts) {
    const std::vector<PerftCase> cases = readPerftFile("perft-random-public.txt");
    ASSERT_GE(cases.size(), 150u);
    for (const PerftCase &c : cases) {
        setUp(c);
        for (int depth = 1; depth <= 3; ++depth)
            EXPECT_EQ(searchPerft(g.workPosition, g.sideToMove, depth, rootIncomingMove(g)), c.counts[depth - 1])
                << c.moves << " depth " << depth;
    }
}

// Walks every line to the given depth; after each play the node must equal a recomputation, and
// after each take-back the board must be exactly as before.
template <int Side>
void walk(const NodeState &node, Move incoming, int depth, std::vector<std::string> &faults) {
    static ScoredMove lists[8][MAX_MOVES];
    ScoredMove *list = lists[depth];
    generateSearchMoves<Side>(list, incoming, node);
    for (ScoredMove *entry = list; *entry != 0 && faults.size() < 5; ++entry) {
        const Move move = *entry & 0xFFFF;
        const SearchBoard before = searchBoard;
        NodeState child = node;
        PlayedMove played;
        if (!playSearchMove<Side>(move, child, played)) continue;
        if (!moverKingAttacked<Side>(move)) {
            const std::string difference = compareWithRecomputation(child);
            if (!difference.empty()) faults.push_back(moveText(move) + ": " + difference);
            if (depth > 1) walk<Side ^ 1>(child, move, depth - 1, faults);
        }
        takeBackSearchMove<Side>(move, played.captured);
        if (std::memcmp(&before, &searchBoard, sizeof before) != 0)
            faults.push_back(moveText(move) + ": board differs after the take-back");
    }
}

TEST_F(SearchPerftTest, IncrementalFieldsEqualRecomputationAndTakeBackRestoresTheBoard) {
    std::vector<PerftCase> cases = readPerftFile("perft-standard.txt");
    const std::vector<PerftCase> random = readPerftFile("perft-random-public.txt");
    cases.insert(cases.end(), random.begin(), random.end());
    for (const PerftCase &c : cases) {
        setUp(c);
        Position root = g.workPosition;
        prepareEvaluation(root);
        computeKeys(root);
        fillSearchBoard(root);
        const NodeState node = nodeStateOf(root);
        ASSERT_EQ(compareWithRecomputation(node), "");
        std::vector<std::string> faults;
        const int depth = c.fen.empty() ? 2 : 3;
        if (g.sideToMove == WHITE) walk<WHITE>(node, rootIncomingMove(g), depth, faults);
        else walk<BLACK>(node, rootIncomingMove(g), depth, faults);
        EXPECT_TRUE(faults.empty()) << (c.fen.empty() ? c.moves : c.fen) << "\n" << faults[0];
    }
}

}  // namespace
