/*
 * Carries moves between text and the engine's codes, and plays a list of words on a game by
 * parsing and playing one word at a time.
 */
#include "coordinate_moves.h"

#include <cctype>
#include <cstdio>
#include <sstream>

#include "notation/move_text.h"

Move moveOf(const char *text, int side) {
    // The parser may write into its text: it gets a copy.
    char copy[32];
    // Text beyond 31 characters is cut off.
    std::snprintf(copy, sizeof copy, "%s", text);
    return parseMoveText(copy, side);
}

std::string moveText(Move move) {
    char text[16];
    formatMoveCoord(unmarkedMove(move), text);
    std::string s = text;
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool playMoves(Game &g, const std::string &moves, const std::function<void()> &afterEach) {
    std::istringstream words(moves);
    for (std::string word; words >> word;) {
        // The side is read anew for each word, because the move before may have changed it.
        const int status = playMove(g, moveOf(word.c_str(), g.sideToMove));
        if (status < 0 || status == MOVE_NEEDS_PROMOTION) return false;
        if (afterEach) afterEach();
    }
    return true;
}
