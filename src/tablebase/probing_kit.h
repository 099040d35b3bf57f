// The tablebase probing kit: registers the Gaviota table files of a path, numbers the material
// signatures, computes position indices and reads distances to mate through the Gaviota library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/free_text.h"

// Tables exist for 3 to 5 men, kings included; numbers run from 1 to KIT_TABLE_COUNT.
inline constexpr int KIT_MAX_MEN = 5;
inline constexpr int KIT_TABLE_COUNT = 145;

// A stored value: 0 draw, 127 - n a win in n moves for the side to move, n - 126 a loss in n moves,
// 127 unknown or missing.
inline constexpr int KIT_VALUE_UNKNOWN = 127;

// Registers every table file found in the path's directories (split at "," and ";"; empty means
// the current directory) and returns the largest piece count covered: 0, 3, 4 or 5. The library's
// errors are printed on the notices in lines beginning with "*** ".
int kitInitialise(const std::string &path, FreeText &notices);
// Hands the kit a cache block of the given size, kept until the next call or kitCloseFiles;
// a null block leaves the kit without a cache, and then it can read no values.
void kitSetCache(void *block, std::size_t bytes);
// Closes every table file, forgets the registered tables and the cache block.
void kitCloseFiles();
// The table for the ten piece counters (White's then Black's pawns, knights, bishops, rooks,
// queens): its number when the table's first side is White, minus it when the colours are
// exchanged, 0 when no table has this material.
int kitLookupTable(const int32_t *counters);
// Whether a file holding the table with this side to move was registered.
bool kitTableAvailable(int table, int side);
// The index of a position: the lists of the table's first side and of the other side (king, queens,
// rooks, bishops, knights, pawns; -1 empty), the en-passant square or -1, and whether the colours
// are exchanged (then every square is mirrored across the middle rank). -1 if the lists do not
// hold the table's men.
int64_t kitIndex(int table, int side, const int32_t *firstList, const int32_t *secondList, int epSquare,
                 bool exchanged);
// The stored value of the position with that index and side to move (0 the table's first side).
int kitValue(int table, int side, int64_t index);

// Codes a result for the side to move as a stored value; plies is the distance to mate in plies.
enum KitOutcome { KIT_DRAW, KIT_WIN, KIT_LOSS, KIT_UNKNOWN };
int kitCodeValue(KitOutcome outcome, unsigned plies);

// Table numbers by name, first side first (for instance "KPPKP"), and back; 0 or "" if none.
int kitTableNumber(const std::string &name);
std::string kitTableName(int table);
// Whether the engine was built with the tablebase library.
bool kitHasLibrary();
