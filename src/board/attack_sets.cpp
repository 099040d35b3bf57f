#include "board/attack_sets.h"

#include <cstddef>
#include <vector>

SliderLookup BishopLookup[64];
uint8_t RankAttacks[8][64];
uint64_t FileAttacks[8][64];
#if defined(__BMI2__)
GatherLookup RookGather[64];
GatherLookup BishopGather[64];
#endif

namespace {

// Every bishop table together holds 5248 sets.
uint64_t bishopTable[5248];

// Multipliers found by the search below from its seed; a square whose multiplier clashes (none
// does) would be searched afresh.
constexpr uint64_t BishopMultipliers[64] = {
    0x2048017020910100ull, 0x0044410424008008ull, 0x040828a400900000ull, 0x8002209200022000ull, 0x0002021000540002ull,
    0x0021018840000000ull, 0x00009e8420204002ull, 0x00a0920110084480ull, 0x4003062018010110ull, 0x0221046812004e09ull,
    0x01e11002958912a0ull, 0x0000044410804000ull, 0x0000821210000080ull, 0x080201102210a800ull, 0x0080040411045004ull,
    0x00704a1842021000ull, 0x1005061070322800ull, 0x0018001010410444ull, 0x0010000800401420ull, 0x2204002844000800ull,
    0x2052020412022280ull, 0x000a020101008208ull, 0x0040400201042000ull, 0x03e1082040480410ull, 0x1004200004208414ull,
    0x08700400984808c8ull, 0x0088080004004410ull, 0x008c0240140100a2ull, 0x0008840001822000ull, 0x0050088001080100ull,
    0x98140840040a2200ull, 0x3002020900210110ull, 0x1004040640206000ull, 0x1090909000840400ull, 0x9002444810100020ull,
    0x4000020080080080ull, 0x0028020400011010ull, 0x0290808300020100ull, 0x8010020882004410ull, 0x0604010040082c20ull,
    0x20040104c0801008ull, 0x6004208424001050ull, 0x1002840041000800ull, 0x0200042018000102ull, 0xa8002000a0821c00ull,
    0x0040080802201910ull, 0x0222620444000100ull, 0x0002080041020088ull, 0x1500820110401050ull, 0x0000492090100080ull,
    0x0900410041100000ull, 0x0302000420880000ull, 0x0010501202020020ull, 0x0008200490049040ull, 0x0462080214a40120ull,
    0x2421310102008100ull, 0x2400420080884060ull, 0x0800804406184208ull, 0x0b0080124a084400ull, 0x082e082300840412ull,
    0x6051049040082200ull, 0xc610211002102101ull, 0x0000048808010433ull, 0x0010200804405440ull,
};

uint64_t nextRandom(uint64_t &state) {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 2685821657736338717ull;
}

// The squares of the rays from s that can hold a blocker: all but the last of each ray.
uint64_t blockerMask(int s, int firstRay, int lastRay) {
    uint64_t mask = 0;
    for (int d = firstRay; d < lastRay; ++d) {
        const uint64_t ray = Rays[d][s];
        if (ray == 0) continue;
        const int last = RAY_STEPS[d] > 0 ? 63 - std::countl_zero(ray) : std::countr_zero(ray);
        mask |= ray & ~squareBit(last);
    }
    return mask;
}

// Finds for each square a multiplier that maps every blocker pattern to an entry without a clash
// between different attack sets, and fills the table.
void buildLookup(SliderLookup (&lookup)[64], uint64_t *table) {
    const uint64_t *known = BishopMultipliers;
    uint64_t state = 0xD1B54A32D192ED03ull;
    std::vector<uint64_t> patterns, attacks, entries;
    std::vector<int> stamp;
    int attempt = 0;
    uint64_t *next = table;
    for (int s = 0; s < 64; ++s) {
        SliderLookup &l = lookup[s];
        l.mask = blockerMask(s, 4, 8);
        const int bits = std::popcount(l.mask);
        l.shift = static_cast<unsigned>(64 - bits);
        l.attacks = next;
        const size_t size = size_t{1} << bits;
        patterns.clear();
        attacks.clear();
        uint64_t subset = 0;
        do {
            patterns.push_back(subset);
            attacks.push_back(bishopAttacksByRays(s, subset));
            subset = (subset - l.mask) & l.mask;
        } while (subset != 0);
        entries.assign(size, 0);
        stamp.assign(size, 0);
        for (bool first = true;; first = false) {
            const uint64_t candidate = first ? known[s] : nextRandom(state) & nextRandom(state) & nextRandom(state);
            if (!first && std::popcount((l.mask * candidate) >> 56) < 6) continue;
            ++attempt;
            bool clash = false;
            for (size_t i = 0; i < patterns.size() && !clash; ++i) {
                const size_t index = static_cast<size_t>((patterns[i] * candidate) >> l.shift);
                if (stamp[index] != attempt) {
                    stamp[index] = attempt;
                    entries[index] = attacks[i];
                } else if (entries[index] != attacks[i]) {
                    clash = true;
                }
            }
            if (!clash) {
                l.multiplier = candidate;
                break;
            }
        }
        for (size_t i = 0; i < size; ++i) next[i] = entries[i];
        next += size;
    }
}

// The rook's rank and file tables from the rays of a1..h1 and a1..a8.
void buildRookTables() {
    for (int file = 0; file < 8; ++file)
        for (int inner = 0; inner < 64; ++inner)
            RankAttacks[file][inner] =
                static_cast<uint8_t>(rookAttacksByRays(file, static_cast<uint64_t>(inner) << 1) & 0xFF);
    for (int rank = 0; rank < 8; ++rank)
        for (int inner = 0; inner < 64; ++inner) {
            uint64_t occupied = 0;
            for (int i = 0; i < 6; ++i)
                if ((inner >> i) & 1) occupied |= squareBit((i + 1) * 8);
            FileAttacks[rank][inner] = rookAttacksByRays(rank * 8, occupied) & 0x0101010101010101ull;
        }
}

#if defined(__BMI2__)
uint64_t rookGatherTable[102400];
uint64_t bishopGatherTable[5248];

// Each square's table holds the attacks of every blocker pattern in the order the gathering
// instruction numbers them: bit i of the index is the i-th lowest square of the mask.
template <uint64_t (*Attacks)(int, uint64_t)>
void buildGather(GatherLookup (&lookup)[64], uint64_t *table, int firstRay, int lastRay) {
    uint64_t *next = table;
    for (int s = 0; s < 64; ++s) {
        GatherLookup &l = lookup[s];
        l.mask = blockerMask(s, firstRay, lastRay);
        l.attacks = next;
        uint64_t subset = 0;
        do {
            next[_pext_u64(subset, l.mask)] = Attacks(s, subset);
            subset = (subset - l.mask) & l.mask;
        } while (subset != 0);
        next += size_t{1} << std::popcount(l.mask);
    }
}
#endif

struct LookupBuilder {
    LookupBuilder() {
        buildLookup(BishopLookup, bishopTable);
        buildRookTables();
#if defined(__BMI2__)
        buildGather<rookAttacksByRays>(RookGather, rookGatherTable, 0, 4);
        buildGather<bishopAttacksByRays>(BishopGather, bishopGatherTable, 4, 8);
#endif
    }
};
const LookupBuilder builder;

}  // namespace
