// Book moves for positions the book file knows.
#pragma once

#include "board/position.h"

// Puts a book move first in the root list and returns 1, or returns 0 when the book has none.
int bookMoveAtRoot(ScoredMove *list, const Position &root);
