/*
 * Builds the hash key tables, computes a position's keys from scratch and searches move lists.
 * fillKeyTables has to run before computeKeys, which xors table words chosen by kind, colour and
 * square; until then the tables are all zero and so is every key. The list helpers rely on the
 * NO_MOVE entry that ends a list and read no length.
 */
#include "board/position.h"

const int InitialKind[32] = {
    KING,       QUEEN,      ROOK,       ROOK,       BISHOP,     BISHOP,     KNIGHT,     KNIGHT,
    WHITE_PAWN, WHITE_PAWN, WHITE_PAWN, WHITE_PAWN, WHITE_PAWN, WHITE_PAWN, WHITE_PAWN, WHITE_PAWN,
    KING,       QUEEN,      ROOK,       ROOK,       BISHOP,     BISHOP,     KNIGHT,     KNIGHT,
    BLACK_PAWN, BLACK_PAWN, BLACK_PAWN, BLACK_PAWN, BLACK_PAWN, BLACK_PAWN, BLACK_PAWN, BLACK_PAWN,
};

// Parallel to InitialKind, by slot: slot 3 is a rook on 7 (h1), slot 19 a rook on 63 (h8).
const int InitialSquare[32] = {
    4,  3,  0,  7,  2,  5,  1,  6,  8,  9,  10, 11, 12, 13, 14, 15,
    60, 59, 56, 63, 58, 61, 57, 62, 48, 49, 50, 51, 52, 53, 54, 55,
};

const int KindValue[7] = {KING_VALUE, QUEEN_VALUE, ROOK_VALUE, BISHOP_VALUE, KNIGHT_VALUE, PAWN_VALUE, PAWN_VALUE};

uint32_t KeyTableA[1024];
uint32_t KeyTableB[1024];

namespace {

// Additive lagged-Fibonacci generator, lags 24 and 55. Its seed words are fixed so that every run
// (and every rebuild of the tables) gives the same keys.
struct KeyRandom {
    uint32_t state[55];
    int j;
    int k;
};

constexpr uint32_t KeyRandomSeed[55] = {
    0xA1B965F4u, 0x8009454Fu, 0x724C81ECu, 0x51A8749Bu, 0x747EA2EAu, 0x1F4532E1u, 0xC916AB3Cu, 0x41C98AC3u,
    0x368CB0A6u, 0x3CB13D09u, 0x055BDEF6u, 0xE0BBDB7Bu, 0x983AA92Fu, 0x00CC4D19u, 0x971D80ABu, 0x75521255u,
    0x2B7F7F86u, 0x83914F64u, 0x5A4485ACu, 0x100B9ED7u, 0x1825F10Du, 0x0DCA2F6Au, 0x7BD2634Cu, 0xF5407269u,
    0xDB4C4F7Bu, 0x92233300u, 0x7DE1D510u, 0xB45C6316u, 0x0F4D3872u, 0x72F3454Fu, 0xA8E40225u, 0x4963BAB0u,
    0x111AC529u, 0x599DC6F7u, 0x93D108C3u, 0x81DAA383u, 0xB43343A1u, 0xCBE531DFu, 0x24851729u, 0xA792922Au,
    0x918175CEu, 0x302278A8u, 0x7019E937u, 0x52EBF438u, 0x0A691E37u, 0x763E79ADu, 0x743AAE49u, 0xB1A1F2E1u,
    0x4F4F52DAu, 0xA71A5EB1u, 0xB6513356u, 0xD4367D77u, 0x23CE3C71u, 0x0043C714u, 0x844F1705u,
};

// j stays 24 places ahead of k modulo 55 (54 + 24 = 78, which wraps to 23), so each sum adds the
// word made 24 calls ago to the one made 55 calls ago.
void seedKeyRandom(KeyRandom &r) {
    for (int i = 0; i < 55; ++i) r.state[i] = KeyRandomSeed[i];
    r.j = 23;
    r.k = 54;
}

uint32_t nextKeyRandom(KeyRandom &r) {
    r.state[r.k] += r.state[r.j];
    uint32_t word = r.state[r.k];
    if (--r.j < 0) r.j = 54;
    if (--r.k < 0) r.k = 54;
    return word;
}

}  // namespace

void fillKeyTables() {
    KeyRandom r;
    seedKeyRandom(r);
    for (uint32_t &word : KeyTableA) word = nextKeyRandom(r);
    // Continues the same stream, using every second word, so filling the tables in another order
    // would change all the keys.
    for (uint32_t &word : KeyTableB) {
        nextKeyRandom(r);
        word = nextKeyRandom(r);
    }
}

void computeKeys(Position &position) {
    uint32_t key = 0, check = 0, pawnKey = 0, pawnCheck = 0;
    for (int slot = 0; slot < 32; ++slot) {
        int square = position.pieceSquare[slot];
        if (square < 0) continue;
        int kind = position.pieceKind[slot];
        // A white pawn on e4 (28) gives 5 * 64 + 28 = 348; a black pawn on e5 (36) gives 6 * 64 +
        // 512 + 36 = 932.
        int index = keyIndex(kind, slot, square);
        key ^= KeyTableA[index];
        check ^= KeyTableB[index];
        if (kind == WHITE_PAWN || kind == BLACK_PAWN) {
            pawnKey ^= KeyTableA[index];
            pawnCheck ^= KeyTableB[index];
        }
    }
    // Castling words sit in the row of kind 7, which no piece uses: White with both rights gives
    // 0x1C0 + 3. They go into the main keys only, so the pawn keys depend on pawns alone.
    int white = castleKeyIndex(position, WHITE);
    int black = castleKeyIndex(position, BLACK);
    key ^= KeyTableA[white] ^ KeyTableA[black];
    check ^= KeyTableB[white] ^ KeyTableB[black];
    position.hashKey[0] = key;
    position.hashKey[1] = check;
    position.pawnKey[0] = pawnKey;
    position.pawnKey[1] = pawnCheck;
}

// Compares the whole code, so an entry marked illegal does not match its unmarked move.
int listContains(const ScoredMove *list, Move move) {
    for (; !isListEnd(*list); ++list)
        if (list->move == move) return 1;
    return 0;
}

void moveToFront(ScoredMove *list, ScoredMove word) {
    for (ScoredMove *entry = list; !isListEnd(*entry); ++entry) {
        if (entry->move == word.move) {
            *entry = list[0];
            // Written after the old first entry has been saved; if the match is already first,
            // this just updates its score.
            list[0] = word;
            return;
        }
    }
}
