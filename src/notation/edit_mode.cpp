/*
 * Applies the edit lines to a copy of the working position, which replaces the game's own only
 * once both kings stand and every piece has found a slot; a refused set-up therefore changes
 * nothing.
 */
#include "notation/edit_mode.h"

#include <string>

#include "notation/fen.h"
#include "notation/line_input.h"

// The square named by the two characters after the command letter, or -1.
static int squareOfLine(const std::string &line) {
    if (line.size() < 3 || line[1] < 'A' || line[1] > 'H' || line[2] < '1' || line[2] > '8') return -1;
    // "PE4" gives 3 * 8 + 4 = 28, counting from a1 = 0.
    return (line[2] - '1') * 8 + (line[1] - 'A');
}

int editPosition(Game &g, int side, std::FILE *input) {
    Position setup = g.workPosition;
    int colour = WHITE;
    std::string line;
    while (readLine(input, line)) {
        for (char &c : line)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (line.empty()) continue;
        const char command = line[0];
        if (command == '.') break;
        if (command == 'C') {
            colour = colour == WHITE ? BLACK : WHITE;
            continue;
        }
        if (command == '#') {
            for (int square = 0; square < 64; ++square) setup.board[square] = EMPTY;
            for (int slot = 0; slot < 32; ++slot) {
                // A square of -1 marks the slot as free, which placePiece looks for.
                setup.pieceSquare[slot] = -1;
                setup.pieceKind[slot] = 0;
            }
            continue;
        }
        int kind;
        switch (command) {
            case 'X':
                kind = -1;
                break;
            case 'K':
                kind = KING;
                break;
            case 'Q':
                kind = QUEEN;
                break;
            case 'R':
                kind = ROOK;
                break;
            case 'B':
                kind = BISHOP;
                break;
            case 'N':
                kind = KNIGHT;
                break;
            case 'P':
                // Stands for either colour's pawn: placePiece turns it into BLACK_PAWN for Black.
                kind = WHITE_PAWN;
                break;
            default:
                continue;
        }
        const int square = squareOfLine(line);
        if (square < 0) continue;
        // A piece that finds no slot, such as a second king or a pawn on its last rank, is dropped
        // without ending the dialogue, and the square keeps what it held.
        if (kind < 0)
            removePiece(setup, square);
        else
            placePiece(setup, colour, kind, square);
    }

    // Without both kings there is no position to generate moves for.
    if (setup.pieceSquare[WHITE_KING_SLOT] < 0 || setup.pieceSquare[BLACK_KING_SLOT] < 0 || !reassignSlots(setup))
        return -2;
    // Looks the rooks up by slot, so it must follow reassignSlots, which gives a rook on h1 the
    // kingside slot whatever order the pieces were placed in.
    inferCastling(setup.pieceSquare, setup.castleKingside, setup.castleQueenside);
    g.workPosition = setup;
    return finishSetup(g, side);
}
