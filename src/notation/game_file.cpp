#include "notation/game_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "notation/fen.h"
#include "notation/line_input.h"
#include "notation/move_text.h"

static bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Plays the moves of one move-list line; returns the first non-zero status of playMove.
static int playMoveLine(Game &g, char *p)
{
    for (;;) {
        while (isBlank(*p))
            ++p;
        if (*p == '\0' || *p == '.')
            return 0;
        if (!std::isdigit(static_cast<unsigned char>(*p))) {
            const Move move = parseMoveText(p, g.sideToMove);
            if (move == 0)
                return 0;
            const int status = playMove(g, move);
            if (status != 0)
                return status;
        }
        while (*p != '\0' && !isBlank(*p))
            ++p;
    }
}

int loadGameFile(Game &g, const char *fileName)
{
    std::FILE *file = std::fopen(fileName, "r");
    if (file == nullptr)
        return -10;
    newGame(g);
    refreshLegalMoves(g);

    int result = 0;
    std::string line;
    while (result == 0 && readLine(file, line)) {
        char *p = line.data();
        while (isBlank(*p))
            ++p;
        if (std::strncmp(p, "[FEN", 4) == 0) {
            p += 4;
            if (*p == ':')
                ++p;
            if (readFen(g, p) != 0)
                result = -10;
        } else if (std::isalnum(static_cast<unsigned char>(*p))) {
            result = playMoveLine(g, p);
        }
    }
    std::fclose(file);
    return result;
}
