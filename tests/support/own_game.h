// A game record of a test's own, constructed with the holder and destroyed with it.
#pragma once

#include "board/game.h"

struct OwnGame {
    OwnGame() { constructGame(game); }
    ~OwnGame() { destroyGame(game); }
    OwnGame(const OwnGame &) = delete;
    OwnGame &operator=(const OwnGame &) = delete;

    Game game;
};
