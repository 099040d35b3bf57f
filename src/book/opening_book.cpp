#include "book/opening_book.h"

// Placeholder until the book reader exists: no book moves.
int bookMoveAtRoot(ScoredMove *, const Position &) { return 0; }
