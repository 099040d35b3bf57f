#include "notation/game_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "notation/fen.h"
#include "notation/line_input.h"
#include "notation/move_text.h"

static bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Plays the moves of one move-list line; returns the first non-zero status of playMove.
static int playMoveLine(Game &g, char *p) {
    for (;;) {
        while (isBlank(*p)) ++p;
        if (*p == '\0' || *p == '.') return 0;
        // Castling written with zeros begins with a digit but is no move number.
        if (!std::isdigit(static_cast<unsigned char>(*p)) || std::strncmp(p, "0-0", 3) == 0) {
            const Move move = parseGameMove(p, g);
            if (move == NO_MOVE) return 0;
            const MoveStatus status = playMove(g, move);
            if (status != 0) return status;
        }
        while (*p != '\0' && !isBlank(*p)) ++p;
    }
}

int loadGameFile(Game &g, const char *fileName) {
    std::FILE *file = std::fopen(fileName, "r");
    if (file == nullptr) return -10;
    // The whole file is read before the game changes: a file that opens but cannot be read (a
    // directory, say) leaves the game as it was.
    std::vector<std::string> lines;
    std::string line;
    while (readLine(file, line)) lines.push_back(line);
    const bool unreadable = std::ferror(file) != 0;
    std::fclose(file);
    if (unreadable) return -10;
    newGame(g);
    refreshLegalMoves(g);

    int result = 0;
    for (std::string &text : lines) {
        if (result != 0) break;
        char *p = text.data();
        while (isBlank(*p)) ++p;
        if (std::strncmp(p, "[FEN", 4) == 0) {
            p += 4;
            if (*p == ':') ++p;
            if (readFen(g, p) != 0) result = -10;
        } else if (std::isalnum(static_cast<unsigned char>(*p))) {
            result = playMoveLine(g, p);
        }
    }
    return result;
}
