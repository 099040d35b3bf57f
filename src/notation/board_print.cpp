/*
 * Builds each rank as one line of text from the slots on the working position's board and writes
 * it whole, then flushes once.
 */
#include "notation/board_print.h"

void printBoard(const Game &g, std::FILE *out) {
    // Indexed by piece kind: the pawns of each colour have their own kind, hence the second p.
    static const char Letters[] = "rdtfcpp";
    for (int rank = 7; rank >= 0; --rank) {
        char text[10];
        for (int file = 0; file < 8; ++file) {
            const int slot = g.workPosition.board[rank * 8 + file];
            char c = '.';
            if (slot != EMPTY) {
                c = Letters[g.workPosition.pieceKind[slot]];
                if (!isWhiteSlot(slot)) c = static_cast<char>(c - 'a' + 'A');
            }
            text[file] = c;
        }
        text[8] = '\n';
        text[9] = '\0';
        std::fputs(text, out);
    }
    std::fflush(out);
}
