// readFen on arbitrary text. A refused text must leave the game as it was; an accepted one must
// give a sound board whose moves play and take back cleanly, and whose position text reads back
// into the very same position.
#include <cstring>
#include <string>

#include "notation/fen.h"
#include "support/fuzz_support.h"

namespace {

struct BoardCopy {
    int32_t pieceSquare[32];
    int32_t board[64];
    int32_t kindOnBoard[32];
    int32_t castling[4];
    int side;
};

BoardCopy copyBoard(const Game &g) {
    BoardCopy c{};
    std::memcpy(c.pieceSquare, g.pieceSquare, sizeof c.pieceSquare);
    std::memcpy(c.board, g.board, sizeof c.board);
    for (int slot = 0; slot < 32; ++slot) c.kindOnBoard[slot] = g.pieceSquare[slot] >= 0 ? g.pieceKind[slot] : -1;
    c.castling[0] = g.castleKingside[WHITE];
    c.castling[1] = g.castleQueenside[WHITE];
    c.castling[2] = g.castleKingside[BLACK];
    c.castling[3] = g.castleQueenside[BLACK];
    c.side = g.sideToMove;
    return c;
}

bool sameBoard(const Game &g, const BoardCopy &c) {
    BoardCopy now = copyBoard(g);
    if (std::memcmp(now.pieceSquare, c.pieceSquare, sizeof c.pieceSquare) != 0) return false;
    if (std::memcmp(now.board, c.board, sizeof c.board) != 0) return false;
    if (std::memcmp(now.kindOnBoard, c.kindOnBoard, sizeof c.kindOnBoard) != 0) return false;
    return std::memcmp(now.castling, c.castling, sizeof c.castling) == 0 && now.side == c.side;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    freshGame();
    const BoardCopy start = copyBoard(game);
    const std::string text = inputText(data, size);

    const int result = readFen(game, exactCopy(text).get());
    if (result == -2) {
        if (!sameBoard(game, start)) fuzzFail("a refused FEN changed the board");
        return 0;
    }
    if (result != 0 && result != 0x8000) fuzzFail("readFen result outside 0, 0x8000, -2");
    checkBoardConsistent(game, "after readFen");
    if (result == 0x8000) {
        if (game.resultState != 1) fuzzFail("illegal set-up without resultState 1");
        return 0;
    }
    checkLegalList(game, "after readFen");

    char positionText[POSITION_TEXT_SIZE];
    std::memset(positionText, 0x7F, sizeof positionText);
    writePositionText(game, positionText);
    if (std::memchr(positionText, 0, sizeof positionText) == nullptr || std::strlen(positionText) > 82)
        fuzzFail("position text longer than 82 characters");

    // The position text is itself a FEN: reading it back must give the same slots and states.
    const BoardCopy read = copyBoard(game);
    if (readFen(game, exactCopy(positionText).get()) != 0) fuzzFail("the position text of an accepted FEN is refused");
    if (!sameBoard(game, read)) fuzzFail("the position text reads back into another position");

    checkPlayAndTakeBack(game);
    return 0;
}
