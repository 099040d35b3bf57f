// Squares as 64-bit sets (bit n for square n, a1 = 0) and the attack sets of the pieces: leapers
// and rays from tables built at compile time, sliders from lookup tables built at start-up.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#if defined(__BMI2__)
#include <immintrin.h>
#endif

#include "board/position.h"

inline constexpr uint64_t squareBit(int square) { return uint64_t{1} << square; }

// Ray directions, in the order of the move tables' steps: north, south, east, west, north-west,
// south-east, north-east, south-west. The rook uses the first four, the bishop the last four.
inline constexpr int RAY_STEPS[8] = {8, -8, 1, -1, 7, -7, 9, -9};

namespace attack_detail {

constexpr bool onBoardStep(int from, int step) {
    const int to = from + step;
    if (to < 0 || to >= 64) return false;
    const int df = (to & 7) - (from & 7);
    return df >= -2 && df <= 2;
}

constexpr std::array<std::array<uint64_t, 64>, 8> buildRays() {
    std::array<std::array<uint64_t, 64>, 8> rays{};
    for (int d = 0; d < 8; ++d)
        for (int s = 0; s < 64; ++s) {
            uint64_t ray = 0;
            for (int at = s; onBoardStep(at, RAY_STEPS[d]); at += RAY_STEPS[d])
                ray |= uint64_t{1} << (at + RAY_STEPS[d]);
            rays[d][s] = ray;
        }
    return rays;
}

constexpr std::array<uint64_t, 64> buildLeaper(const int (&steps)[8]) {
    std::array<uint64_t, 64> table{};
    for (int s = 0; s < 64; ++s)
        for (int step : steps)
            if (onBoardStep(s, step)) table[s] |= uint64_t{1} << (s + step);
    return table;
}

constexpr int KingLeaps[8] = {8, -8, 1, -1, 7, -7, 9, -9};
constexpr int KnightLeaps[8] = {10, -10, 17, -17, 15, -15, 6, -6};

// The squares a pawn of the colour standing on s attacks.
constexpr std::array<std::array<uint64_t, 64>, 2> buildPawnAttacks() {
    std::array<std::array<uint64_t, 64>, 2> table{};
    for (int s = 0; s < 64; ++s) {
        if (onBoardStep(s, 7)) table[WHITE][s] |= uint64_t{1} << (s + 7);
        if (onBoardStep(s, 9)) table[WHITE][s] |= uint64_t{1} << (s + 9);
        if (onBoardStep(s, -7)) table[BLACK][s] |= uint64_t{1} << (s - 7);
        if (onBoardStep(s, -9)) table[BLACK][s] |= uint64_t{1} << (s - 9);
    }
    return table;
}

// The squares strictly between two squares on one line, else none.
constexpr std::array<std::array<uint64_t, 64>, 64> buildBetween(const std::array<std::array<uint64_t, 64>, 8> &rays) {
    std::array<std::array<uint64_t, 64>, 64> table{};
    for (int a = 0; a < 64; ++a)
        for (int d = 0; d < 8; ++d)
            for (int at = a; onBoardStep(at, RAY_STEPS[d]); at += RAY_STEPS[d]) {
                const int b = at + RAY_STEPS[d];
                table[a][b] = rays[d][a] & ~rays[d][b] & ~(uint64_t{1} << b);
            }
    return table;
}

}  // namespace attack_detail

// Rays[d][s]: the squares from s outwards in direction d, s itself excluded.
inline constexpr auto Rays = attack_detail::buildRays();
inline constexpr auto KingAttacks = attack_detail::buildLeaper(attack_detail::KingLeaps);
inline constexpr auto KnightAttacks = attack_detail::buildLeaper(attack_detail::KnightLeaps);
// PawnAttacks[colour][s]
inline constexpr auto PawnAttacks = attack_detail::buildPawnAttacks();
inline constexpr auto Between = attack_detail::buildBetween(Rays);

// The ray d from s up to and including its first occupied square.
inline uint64_t rayAttacks(int d, int s, uint64_t occupied) {
    const uint64_t ray = Rays[d][s];
    const uint64_t blockers = ray & occupied;
    if (blockers == 0) return ray;
    const int first = RAY_STEPS[d] > 0 ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
    return ray ^ Rays[d][first];
}

// Slider attacks ray by ray: the reference that the lookup tables are built from.
inline uint64_t rookAttacksByRays(int s, uint64_t occupied) {
    return rayAttacks(0, s, occupied) | rayAttacks(1, s, occupied) | rayAttacks(2, s, occupied) |
           rayAttacks(3, s, occupied);
}

inline uint64_t bishopAttacksByRays(int s, uint64_t occupied) {
    return rayAttacks(4, s, occupied) | rayAttacks(5, s, occupied) | rayAttacks(6, s, occupied) |
           rayAttacks(7, s, occupied);
}

// Bishop attacks by lookup: the squares that can block (the rays without their last square) are
// picked out of the occupancy and multiplied into an index of the square's own table. The tables
// are filled when the program starts, before main runs.
struct SliderLookup {
    uint64_t mask;
    uint64_t multiplier;
    const uint64_t *attacks;
    unsigned shift;
};
extern SliderLookup BishopLookup[64];

#if defined(__BMI2__)
// With the bit-gathering instruction both sliders take the blockers straight out of the occupancy
// as the index of the square's own table (the rook's tables, 800 KiB in all, stay in the second-level
// cache as the search uses them).
struct GatherLookup {
    uint64_t mask;
    const uint64_t *attacks;
};
extern GatherLookup RookGather[64];
extern GatherLookup BishopGather[64];

inline uint64_t rookAttacks(int s, uint64_t occupied) {
    const GatherLookup &l = RookGather[s];
    return l.attacks[_pext_u64(occupied, l.mask)];
}

inline uint64_t bishopAttacks(int s, uint64_t occupied) {
    const GatherLookup &l = BishopGather[s];
    return l.attacks[_pext_u64(occupied, l.mask)];
}
#else
// Rook attacks from two small tables instead (a few kilobytes, where a lookup per square would need
// most of a megabyte): the rank by its six inner squares, the file by its six inner squares gathered
// into one byte by a multiplication.
extern uint8_t RankAttacks[8][64];   // [file][inner squares of the rank]: the rank's attacked files
extern uint64_t FileAttacks[8][64];  // [rank][inner squares of the file]: attacked squares of file a

inline uint64_t rookAttacks(int s, uint64_t occupied) {
    constexpr uint64_t innerFileA = 0x0001010101010100ull;
    constexpr uint64_t gather = (uint64_t{1} << 50) | (uint64_t{1} << 43) | (uint64_t{1} << 36) | (uint64_t{1} << 29) |
                                (uint64_t{1} << 22) | (uint64_t{1} << 15);
    const int rank = s >> 3, file = s & 7;
    const uint64_t alongRank = static_cast<uint64_t>(RankAttacks[file][(occupied >> (rank * 8 + 1)) & 63])
                               << (rank * 8);
    const uint64_t fileIndex = (((occupied >> file) & innerFileA) * gather) >> 58;
    return alongRank | (FileAttacks[rank][fileIndex] << file);
}

inline uint64_t bishopAttacks(int s, uint64_t occupied) {
    const SliderLookup &l = BishopLookup[s];
    return l.attacks[((occupied & l.mask) * l.multiplier) >> l.shift];
}
#endif

// The attack set of a piece kind (king to knight) on s.
inline uint64_t pieceAttacks(int kind, int s, uint64_t occupied) {
    switch (kind) {
        case KING:
            return KingAttacks[s];
        case QUEEN:
            return rookAttacks(s, occupied) | bishopAttacks(s, occupied);
        case ROOK:
            return rookAttacks(s, occupied);
        case BISHOP:
            return bishopAttacks(s, occupied);
        default:
            return KnightAttacks[s];
    }
}
