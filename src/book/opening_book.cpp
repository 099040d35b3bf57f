#include "book/opening_book.h"

#include <cstdio>

#include "board/game.h"
#include "book/book_choice.h"
#include "book/book_file.h"
#include "notation/fen.h"

int bookMoveAtRoot(OpeningBook &book, Game &game, ScoredMove *list, const Position &, FreeText &notices) {
    if (game.bookMissAllowance <= 0) return 0;
    Move move = bookProbe(book, game, notices);
    if (move == NO_MOVE) {
        --game.bookMissAllowance;
        return 0;
    }
    // A move not in the list (the game's position is not the one searched) costs no miss.
    return putBookMoveFirst(list, move);
}

Move bookProbe(OpeningBook &book, const Game &game, FreeText &notices) {
    std::FILE *file = openBookFile(book.chosenFile);
    if (file == nullptr) return NO_MOVE;
    char key[POSITION_TEXT_SIZE];
    writePositionText(game, key);
    BookRecord record;
    Move move = book.index.find(file, key, record, notices) ? bookMoveForRecord(key, record, book.random) : NO_MOVE;
    std::fclose(file);
    return move;
}

int putBookMoveFirst(ScoredMove *list, Move bookMove) {
    for (int i = 0; !isListEnd(list[i]); ++i) {
        // Marked entries are illegal here: playing one would be an illegal move.
        if (isMarkedIllegal(list[i])) continue;
        if (!sameSquares(list[i].move, bookMove)) continue;
        ScoredMove first = list[0];
        list[0] = list[i];
        list[i] = first;
        return 1;
    }
    return 0;
}
