#include "tablebase/tablebase_glue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "board/position.h"
#include "tablebase/probing_kit.h"

int32_t tbMaxPieces = 0;
int32_t tbReady = 0;

namespace {

// The kit's cache block, owned here from tbInit to tbRelease.
void *cacheBlock = nullptr;

// The counter of each piece kind (the king has none).
constexpr int KIND_COUNTER[7] = {-1, TB_QUEENS, TB_ROOKS, TB_BISHOPS, TB_KNIGHTS, TB_PAWNS, TB_PAWNS};
// The first list entry of each piece kind.
constexpr int KIND_LIST_ENTRY[7] = {TB_LIST_KING,    TB_LIST_QUEENS, TB_LIST_ROOKS, TB_LIST_BISHOPS,
                                    TB_LIST_KNIGHTS, TB_LIST_PAWNS,  TB_LIST_PAWNS};

void freeCacheBlock() {
    std::free(cacheBlock);
    cacheBlock = nullptr;
}

}  // namespace

int64_t tbClampCacheBytes(int64_t cacheBytes) { return std::clamp(cacheBytes, TB_CACHE_MIN, TB_CACHE_MAX); }

int tbInit(const std::string &path, int64_t cacheBytes, FreeText &notices) {
    int pieces = kitInitialise(path, notices);

    // Without memory for a cache the kit can read nothing: a smaller block is better than none,
    // and with no block at all no table is offered to the search.
    freeCacheBlock();
    int64_t bytes = tbClampCacheBytes(cacheBytes);
    while ((cacheBlock = std::malloc(static_cast<std::size_t>(bytes))) == nullptr && bytes > TB_CACHE_MIN) bytes /= 2;
    if (cacheBlock == nullptr) {
        kitCloseFiles();
        pieces = 0;
    }

    notices.printf("TbPath=<%s>", path.c_str());
    notices.printf("InitTb=%d", pieces);
    if (cacheBlock != nullptr) kitSetCache(cacheBlock, static_cast<std::size_t>(bytes));
    tbMaxPieces = pieces;
    tbReady = 1;
    return pieces;
}

void tbRelease() {
    kitCloseFiles();
    freeCacheBlock();
    tbReady = 0;
    tbMaxPieces = 0;
}

int tbCountPieces(TbPieces &pieces, const int32_t *pieceSquare, const int32_t *pieceKind) {
    std::fill(std::begin(pieces.counters), std::end(pieces.counters), 0);
    int counted = 0;
    for (int slot = 0; slot < 32; ++slot) {
        if (slot == WHITE_KING_SLOT || slot == BLACK_KING_SLOT || pieceSquare[slot] == -1) continue;
        int kind = pieceKind[slot];
        if (kind < QUEEN || kind > BLACK_PAWN) continue;
        ++pieces.counters[(isWhiteSlot(slot) ? 0 : 5) + KIND_COUNTER[kind]];
        ++counted;
    }
    return counted;
}

void tbBuildLists(TbPieces &pieces, const int32_t *pieceSquare, const int32_t *pieceKind) {
    for (auto &list : pieces.lists) std::fill(std::begin(list), std::end(list), -1);
    for (int slot = 0; slot < 32; ++slot) {
        int square = pieceSquare[slot];
        int kind = pieceKind[slot];
        if (square == -1 || kind < KING || kind > BLACK_PAWN) continue;
        int32_t *list = pieces.lists[isWhiteSlot(slot) ? 0 : 1];
        int first = KIND_LIST_ENTRY[kind];
        int entry = first;
        while (entry < first + 3 && list[entry] != -1) ++entry;
        list[entry] = square;
    }
}

int tbProbe(const TbPieces &pieces, int side, int epSquare) {
    int table = kitLookupTable(pieces.counters);
    if (table == 0) return TB_NOT_FOUND;
    bool exchanged = table < 0;
    int tableSide = side;
    const int32_t *firstList = pieces.lists[0];
    const int32_t *secondList = pieces.lists[1];
    if (exchanged) {
        table = -table;
        tableSide = side == 0 ? 1 : 0;
        std::swap(firstList, secondList);
    }
    if (!kitTableAvailable(table, tableSide)) return TB_NOT_FOUND;
    int64_t index = kitIndex(table, tableSide, firstList, secondList, epSquare, exchanged);
    return tbScore(table, tableSide, index);
}

// Kept out of line: the search calls it from its recursion, whose frames stay small.
[[gnu::noinline]] int tbProbePosition(const int32_t *pieceSquare, const int32_t *pieceKind, int side, int epSquare) {
    TbPieces pieces;
    if (tbCountPieces(pieces, pieceSquare, pieceKind) == 0) return TB_KINGS_ONLY;
    tbBuildLists(pieces, pieceSquare, pieceKind);
    return tbProbe(pieces, side, epSquare);
}

int tbScore(int table, int side, int64_t index) {
    // In this table, with the single pawn's side to move, these positions are answered as lost
    // without reading the table.
    static constexpr int64_t KPPKP_SPECIAL[] = {56802428, 56811076, 56849992, 56858640, 59592489, 67775659, 71071628};
    if (table == TB_KPPKP_TABLE && side == 1 &&
        std::find(std::begin(KPPKP_SPECIAL), std::end(KPPKP_SPECIAL), index) != std::end(KPPKP_SPECIAL))
        return -32639;

    return tbMapValue(kitValue(table, side, index));
}

int tbMapValue(int value) {
    if (value == 0) return 0;
    if (value >= 1 && value <= 126) return value + 32640;
    if (value == 127) return TB_NOT_FOUND;
    if (value >= -126 && value <= -1) return value - 32640;
    if (value == -127) return -32640;
    return 32640;  // -128
}
