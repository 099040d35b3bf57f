/*
 * Holds the one global search board and loads a position's four piece arrays into it as raw bytes,
 * so element types and layouts must match.
 */
#include "search/search_board.h"

#include <cstring>

SearchBoard searchBoard;

void fillSearchBoard(const Position &position) {
    std::memcpy(searchBoard.pieceSquare, position.pieceSquare, sizeof searchBoard.pieceSquare);
    std::memcpy(searchBoard.board, position.board, sizeof searchBoard.board);
    std::memcpy(searchBoard.pieceKind, position.pieceKind, sizeof searchBoard.pieceKind);
    std::memcpy(searchBoard.pieceValue, position.pieceValue, sizeof searchBoard.pieceValue);
}
