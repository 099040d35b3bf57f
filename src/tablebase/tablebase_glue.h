// The glue between the search and the tablebase probing kit: initialisation, cache, piece
// counters and lists, probe and the mapping of stored values to the engine's score scale.
#pragma once

#include <cstdint>
#include <string>

#include "platform/free_text.h"

// Largest number of men, kings included, that the registered tables cover: 0, 3, 4 or 5.
extern int32_t tbMaxPieces;
// Set once the tables are initialised; the glue then owns a cache block until tbRelease.
extern int32_t tbReady;

// Counters of the men other than the kings: White's five, then Black's five, each in the
// order pawns, knights, bishops, rooks, queens.
inline constexpr int TB_COUNTERS = 10;
enum TbCounter { TB_PAWNS = 0, TB_KNIGHTS = 1, TB_BISHOPS = 2, TB_ROOKS = 3, TB_QUEENS = 4 };

// One list of squares per colour (-1 = empty entry): 0 king, 1-3 queens, 4-6 rooks,
// 7-9 bishops, 10-12 knights, 13-16 pawns.
inline constexpr int TB_LIST_SIZE = 17;
enum TbListEntry {
    TB_LIST_KING = 0,
    TB_LIST_QUEENS = 1,
    TB_LIST_ROOKS = 4,
    TB_LIST_BISHOPS = 7,
    TB_LIST_KNIGHTS = 10,
    TB_LIST_PAWNS = 13
};

// A position as the kit reads it: the counters and the two lists, filled for one probe.
struct TbPieces {
    int32_t counters[TB_COUNTERS];
    int32_t lists[2][TB_LIST_SIZE];
};

// Probe result for a position that no table covers (or not for this side to move).
inline constexpr int TB_NOT_FOUND = 32767;
// The kit's table of king and two pawns against king and pawn, named by number in tbScore.
inline constexpr int TB_KPPKP_TABLE = 36;
// tbProbePosition's answer for a position of the two kings alone.
inline constexpr int TB_KINGS_ONLY = -32768;

inline constexpr int64_t TB_CACHE_DEFAULT = 4194304;
inline constexpr int64_t TB_CACHE_MIN = 1048576;
inline constexpr int64_t TB_CACHE_MAX = 67108864;

// Initialises the tables in the path with a cache of the given bytes; prints "TbPath=<...>" and
// "InitTb=n" (and any trouble with the path) on the notices and returns n, the largest piece count covered. Also sets
// tbReady and tbMaxPieces.
int tbInit(const std::string &path, int64_t cacheBytes, FreeText &notices);
// Closes every table file and frees the cache block; safe to call when nothing is open.
void tbRelease();
// The cache size tbInit really uses for a requested size.
int64_t tbClampCacheBytes(int64_t cacheBytes);

// Fills the counters from a position's pieceSquare and pieceKind arrays (square -1 = no piece);
// returns the number of men counted, kings excluded.
int tbCountPieces(TbPieces &pieces, const int32_t *pieceSquare, const int32_t *pieceKind);
// Fills the lists from the same arrays.
void tbBuildLists(TbPieces &pieces, const int32_t *pieceSquare, const int32_t *pieceKind);
// Probes the position described by the counters and lists, with the side to move (0 White,
// 1 Black) and an en-passant square (-1 for none).
int tbProbe(const TbPieces &pieces, int side, int epSquare);
// Counts, lists and probes in one call: TB_KINGS_ONLY when no man but the kings stands, else
// tbProbe's answer. The pieces live in this call's own frame, not in the caller's.
int tbProbePosition(const int32_t *pieceSquare, const int32_t *pieceKind, int side, int epSquare);
// The stored value of a position given by the kit's table number, the side to move in the table's
// orientation and the position's index, mapped to the score scale.
int tbScore(int table, int side, int64_t index);
// A stored value (a signed byte: 0 draw, positive the side to move wins) on the score scale.
int tbMapValue(int value);
