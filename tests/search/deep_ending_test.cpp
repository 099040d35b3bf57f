// A drawn king-and-pawn ending searched deep: once the root score moves, nodes must be able to
// record their new results over the deeper bounds of earlier iterations, or every visit searches
// them again and the iterations grow without end.
#include "search/time_control.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

class DeepEndingTest : public SearchTest {};

TEST_F(DeepEndingTest, DrawnPawnEndingReachesDepthFortyAndSeesTheDraw) {
    setUp("8/4k3/8/4K3/4P3/8/8/8 w - - 0 1");
    // Ten seconds at most, where a fraction of one is enough.
    const SearchResult result = searchGame(*context, g, 10000, 10000, 40);
    EXPECT_EQ(result.depth, 40);
    EXPECT_EQ(result.score, 0) << "the opposition holds: a draw by repetition";
    EXPECT_LT(context->nodeCount.load(), uint64_t{20000000});
}

}  // namespace
