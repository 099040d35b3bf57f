// Quiescence's captures against the full-width generator: at every node of the perft positions and
// two plies below (the positions after illegal moves too), generateCaptures lists exactly the
// captures, queen promotions and en-passant captures of generateSearchMoves' list, in its order, or
// answers null where one of them takes the king.
#include <string>
#include <vector>

#include "eval/search_board.h"
#include "search/search_move_generator.h"
#include "search/search_moves.h"
#include "search/search_perft.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

class SearchMoveGeneratorTest : public SearchTest {};

// The full-width list cut down to what quiescence searches: no castling, no quiet move, no
// under-promotion. Sets takesKing when one of them lands on the enemy king.
template <int Side>
std::vector<Move> capturesOfFullList(const SearchBoard &b, const ScoredMove *list, bool &takesKing) {
    constexpr int enemyKingSlot = Side == WHITE ? BLACK_KING_SLOT : WHITE_KING_SLOT;
    std::vector<Move> kept;
    takesKing = false;
    for (; !isListEnd(*list); ++list) {
        const Move m = list->move;
        const int kind = moveKind(m);
        const bool capture = b.board[moveTo(m)] != EMPTY;
        if (kind == MOVE_EN_PASSANT || kind == MOVE_PROMOTE_QUEEN || (capture && kind == MOVE_ORDINARY)) {
            kept.push_back(m);
            if (b.board[moveTo(m)] == enemyKingSlot) takesKing = true;
        }
    }
    return kept;
}

template <int Side>
void compareBelow(EvaluationState &eval, const NodeState &node, Move incoming, int plies, const std::string &where,
                  int &compared, std::vector<std::string> &faults) {
    ScoredMove full[MAX_MOVES], captures[MAX_MOVES];
    generateSearchMoves<Side>(eval.board, full, incoming, node);
    bool takesKing = false;
    const std::vector<Move> expected = capturesOfFullList<Side>(eval.board, full, takesKing);
    const ScoredMove *end = generateCaptures<Side>(eval.board, captures, incoming);
    ++compared;
    if (takesKing) {
        if (end != nullptr) faults.push_back(where + ": a capture of the king, but a list");
    } else if (end == nullptr) {
        faults.push_back(where + ": null without a capture of the king");
    } else {
        std::vector<Move> listed;
        for (const ScoredMove *e = captures; e != end; ++e) listed.push_back(e->move);
        if (!isListEnd(*end)) faults.push_back(where + ": the list does not end with 0");
        if (listed != expected) faults.push_back(where + ": the captures differ from the full list's");
    }
    if (plies == 0 || takesKing || faults.size() >= 5) return;
    for (const ScoredMove *e = full; !isListEnd(*e); ++e) {
        const Move move = e->move;
        NodeState child = node;
        PlayedMove played;
        if (!playSearchMove<Side>(eval, move, child, played)) continue;
        compareBelow<Side ^ 1>(eval, child, move, plies - 1, where + " " + moveText(move), compared, faults);
        takeBackSearchMove<Side>(eval.board, move, played.captured);
    }
}

TEST_F(SearchMoveGeneratorTest, CapturesAreTheFullListsCapturesInItsOrder) {
    std::vector<PerftCase> cases = readPerftFile("perft-standard.txt");
    const std::vector<PerftCase> random = readPerftFile("perft-random-public.txt");
    cases.insert(cases.end(), random.begin(), random.end());
    int compared = 0;
    for (const PerftCase &c : cases) {
        setUp(c);
        Position root = g.workPosition;
        prepareEvaluation(eval, root);
        computeKeys(root);
        fillSearchBoard(eval.board, root);
        const NodeState node = nodeStateOf(root);
        std::vector<std::string> faults;
        const std::string where = c.fen.empty() ? c.moves : c.fen;
        if (g.sideToMove == WHITE)
            compareBelow<WHITE>(eval, node, rootIncomingMove(g), 2, where, compared, faults);
        else
            compareBelow<BLACK>(eval, node, rootIncomingMove(g), 2, where, compared, faults);
        EXPECT_TRUE(faults.empty()) << faults[0];
    }
    EXPECT_GT(compared, 100000);
}

}  // namespace
