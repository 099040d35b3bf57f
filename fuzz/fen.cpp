// readFen on arbitrary text. A refused text must leave the game as it was; an accepted one must
// give a sound board whose moves play and take back cleanly, and whose position text reads back
// into the very same position.
#include <cstring>
#include <string>

#include "notation/fen.h"
#include "support/fuzz_support.h"

namespace {

bool sameBoard(const Game &g, const BoardCopy &c) { return boardDifference(copyBoard(g), c) == nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ScopedGame fresh;
    Game &game = fresh.game;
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
