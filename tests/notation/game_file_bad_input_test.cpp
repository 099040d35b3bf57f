// Game files that are cut short, hold bytes of every kind, or run far longer than a game's
// first history block.
#include <set>
#include <string>
#include <vector>

#include "bad_input_checks.h"
#include "notation/game_file.h"
#include "notation_fixture.h"

namespace {

// Accepts -10, the refusal of a file or its FEN tag, or a move status; the range test relies on
// the numeric order of the status constants.
bool resultAllowed(int result) { return result == -10 || (result >= MOVE_INTERNAL_ERROR && result <= MOVE_RESIGN); }

TEST_F(NotationTest, GameFileCutAtEveryLength) {
    const std::string whole =
        "[Event \"cut\"]\n[FEN \"4k3/8/8/3pP3/8/8/8/4K2R w K d6 0 1\"]\n1. e5d6 e8d7\n2. O-O d7d6 3. f1f7\n";
    // Runs from the empty text up to the whole one, and each load starts on whatever game the cut
    // before it left in g.
    for (size_t length = 0; length <= whole.size(); ++length) {
        const std::string text = whole.substr(0, length);
        const int result = loadGameFile(g, writeBytes(writeTemp(""), text).c_str());
        EXPECT_TRUE(resultAllowed(result)) << shown(text) << " gives " << result;
        EXPECT_TRUE(boardHoldsTogether(g)) << shown(text);
    }
    // the whole file plays every move
    ASSERT_EQ(loadGameFile(g, writeBytes(writeTemp(""), whole).c_str()), 0);
    // Plies count from 0, with -1 before the first move, so five moves end at 4.
    EXPECT_EQ(g.currentPly, 4);
}

TEST_F(NotationTest, GameFilesOfStrayBytes) {
    std::string everyByte;
    for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
    // The NUL case passes its length of 22, since a plain literal would end at the NUL and lose
    // the second line.
    const std::vector<std::string> files = {
        everyByte,
        std::string("1. e2e4\0 e7e5\n2. d2d4\n", 22),
        "[FEN\n[FEN:\n[FEN \"\n",
        "1. e2e4 e7e5 \xff\xfe g1f3\n\r\n\r2. \x80\x81 d2d4\n",
        std::string(300000, '1') + "\n" + std::string(300000, '.') + "\n" + std::string(300000, 'e') + "\n",
    };
    for (const std::string &text : files) {
        const int result = loadGameFile(g, writeBytes(writeTemp(""), text).c_str());
        EXPECT_TRUE(resultAllowed(result)) << shown(text) << " gives " << result;
        EXPECT_TRUE(boardHoldsTogether(g)) << shown(text);
    }
}

// A long game without repetitions or fifty reversible moves: pieces wander onto squares where
// they have not stood since the last pawn move or capture, a pawn moves every thirty plies, and
// kings move or pieces capture only when nothing else is left.
std::vector<std::string> wanderingGame(Game &g, int plies) {
    std::vector<std::string> moves;
    // Position texts reached since the last irreversible move; a quiet move that leads back to one
    // of them is undone.
    std::set<std::string> seen;
    unsigned random = 12345;
    int sincePawn = 0;
    while (static_cast<int>(moves.size()) < plies) {
        // Moves are copied out because playing one changes g.legalMoves. Captures are tested
        // first, so that list also takes castling, promotions and captures by pawns or kings.
        std::vector<Move> pawnMoves, pieceMoves, kingMoves, captures;
        for (int i = 0; !isListEnd(g.legalMoves[i]); ++i) {
            if (isMarkedIllegal(g.legalMoves[i])) continue;
            const Move m = g.legalMoves[i].move;
            const int kind = g.workPosition.pieceKind[g.workPosition.board[moveFrom(m)]];
            if (g.workPosition.board[moveTo(m)] != EMPTY || moveKind(m) != MOVE_ORDINARY)
                captures.push_back(m);
            else if (kind == WHITE_PAWN || kind == BLACK_PAWN)
                pawnMoves.push_back(m);
            else if (kind == KING)
                kingMoves.push_back(m);
            else
                pieceMoves.push_back(m);
        }
        std::vector<std::vector<Move> *> order = {&pieceMoves, &pawnMoves, &kingMoves, &captures};
        // After 30 plies without an irreversible move pawns go first, well before the hundred
        // plies of the fifty-move rule.
        if (sincePawn >= 30) std::swap(order[0], order[1]);
        bool played = false;
        for (std::vector<Move> *list : order) {
            const bool irreversible = list == &pawnMoves || list == &captures;
            // Draws may repeat, so a list can be given up with some of its moves untried.
            for (size_t tries = 0; tries < list->size() && !played; ++tries) {
                random = random * 1103515245u + 12345u;
                // The low bits of this generator repeat in short cycles, so they are shifted out
                // before the modulo.
                const Move m = (*list)[(random >> 8) % list->size()];
                // A move that ends the game, such as mate, is still played on the board, so it has
                // to be taken back before the next try.
                if (playMove(g, m) != MOVE_OK) {
                    takeBack(g);
                    continue;
                }
                const std::string key = positionText(g);
                if (!irreversible && seen.count(key) != 0) {
                    takeBack(g);
                    continue;
                }
                // Cleared before the insert, so the new position is the first entry of the fresh
                // set.
                if (irreversible) seen.clear();
                seen.insert(key);
                sincePawn = irreversible ? 0 : sincePawn + 1;
                char text[6];
                formatMoveCoord(m, text);
                moves.push_back(text);
                played = true;
            }
            if (played) break;
        }
        // The game may thus be shorter than plies, which is why the caller checks its length.
        if (!played) break;
    }
    return moves;
}

TEST_F(NotationTest, GameFileLongerThanTheFirstHistoryBlock) {
    const std::vector<std::string> moves = wanderingGame(g, 900);
    // A shorter game would pass without making the history grow several times.
    ASSERT_GT(moves.size(), static_cast<size_t>(HISTORY_START_CAPACITY + 3 * HISTORY_GROWTH));
    const std::string finalPosition = positionText(g);
    std::string file;
    for (size_t i = 0; i < moves.size(); ++i) {
        // The blank after the number matters, as a move glued to its number is skipped.
        if (i % 2 == 0) file += std::to_string(i / 2 + 1) + ". ";
        file += moves[i] + (i % 12 == 11 ? "\n" : " ");
    }
    file += "\n";

    // Resets the board, so that the final position can only come from the file.
    newGame(g);
    refreshLegalMoves(g);
    ASSERT_EQ(loadGameFile(g, writeTemp(file).c_str()), 0);
    EXPECT_EQ(g.currentPly, static_cast<int>(moves.size()) - 1);
    EXPECT_EQ(positionText(g), finalPosition);
    EXPECT_TRUE(boardHoldsTogether(g));
    // and every move of it takes back to the start
    for (size_t i = 0; i < moves.size(); ++i) ASSERT_EQ(takeBack(g), 0) << i;
    EXPECT_EQ(positionText(g), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq -");
    EXPECT_NE(takeBack(g), 0);
}

}  // namespace
