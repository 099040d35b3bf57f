/*
 * Turns the names players use into the board's numbers and back. Moves and piece lookups both get
 * their squares from sq; a lookup then goes from square to slot and from slot to piece kind.
 */
#include "chess_terms.h"

#include <cctype>

namespace {

char pieceLetter(const Position &board, const char *square) {
    const int slot = board.board[sq(square)];
    if (slot == EMPTY) return '.';
    const int kind = board.pieceKind[slot];
    if (kind < KING || kind > BLACK_PAWN) return '?';  // a slot on the board without a piece
    const char letter = PIECE_LETTERS[kind];
    return isBlackSlot(slot) ? static_cast<char>(std::tolower(static_cast<unsigned char>(letter))) : letter;
}

}  // namespace

std::string squareName(int square) {
    // Square 28 has file 4 and rank 3, which gives "e4".
    return std::string{static_cast<char>('a' + fileOf(square)), static_cast<char>('1' + rankOf(square))};
}

Move mv(const char *text) {
    // Needs at least four characters, as the suffix starts at the fifth: "e7e8q" gives 52, 60 and
    // "q". An empty or unknown suffix leaves an ordinary move.
    const std::string rest = text + 4;
    int kind = MOVE_ORDINARY;
    if (rest == "q")
        kind = MOVE_PROMOTE_QUEEN;
    else if (rest == "r")
        kind = MOVE_PROMOTE_ROOK;
    else if (rest == "b")
        kind = MOVE_PROMOTE_BISHOP;
    else if (rest == "n")
        kind = MOVE_PROMOTE_KNIGHT;
    else if (rest == "ep")
        kind = MOVE_EN_PASSANT;
    return makeMove(sq(text), sq(text + 2), kind);
}

char pieceOn(const Position &position, const char *square) { return pieceLetter(position, square); }
char pieceOn(const Game &game, const char *square) { return pieceLetter(game.workPosition, square); }
