// readPositionFile on an arbitrary file: a refusal leaves the game as it was, an accepted file
// gives a sound board whose moves play and take back cleanly.
#include <cstring>

#include "notation/fen.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ScopedGame fresh;
    Game &game = fresh.game;
    int32_t board[64], pieceSquare[32];
    std::memcpy(board, game.workPosition.board, sizeof board);
    std::memcpy(pieceSquare, game.workPosition.pieceSquare, sizeof pieceSquare);

    const std::string &path = writeInputFile(data, size);
    const int result = readPositionFile(game, path.c_str());
    if (result == -1) fuzzFail("an existing position file could not be opened");
    if (result == -2) {
        if (std::memcmp(board, game.workPosition.board, sizeof board) != 0 ||
            std::memcmp(pieceSquare, game.workPosition.pieceSquare, sizeof pieceSquare) != 0)
            fuzzFail("a refused position file changed the board");
        return 0;
    }
    if (result != 0) fuzzFail("readPositionFile result outside 0, -1, -2");
    checkBoardConsistent(game, "after readPositionFile");
    if (game.resultState == 1) return 0;
    checkLegalList(game, "after readPositionFile");
    checkPlayAndTakeBack(game);
    return 0;
}
