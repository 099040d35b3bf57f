// loadGameFile on an arbitrary file: whatever it stops at, the game must be sound at the end, its
// moves must play and take back cleanly, and every move it played must take back to the start.
#include "notation/game_file.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ScopedGame fresh;
    Game &game = fresh.game;
    const std::string &path = writeInputFile(data, size, ".pgn");
    const int result = loadGameFile(game, path.c_str());
    if (result < -10 || result > MOVE_RESIGN) fuzzFail("loadGameFile result out of range");
    checkBoardConsistent(game, "after loadGameFile");
    if (game.resultState == 1) return 0;
    checkLegalList(game, "after loadGameFile");
    checkPlayAndTakeBack(game, 40);
    const int plies = game.currentPly + 1;
    for (int i = 0; i < plies; ++i) {
        if (takeBack(game) != 0) fuzzFail("a played move could not be taken back");
        checkBoardConsistent(game, "taking the loaded game back");
        checkLegalList(game, "taking the loaded game back");
    }
    if (takeBack(game) == 0) fuzzFail("takeBack went past the start of the game");
    return 0;
}
