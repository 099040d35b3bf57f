/*
 * Lists the fields of the evaluation's weights table with name, heading, byte offset, value count
 * and allowed range, so that code can walk the table without naming its fields. A macro derives
 * name, offset and count from the field itself, leaving only heading and range to be written by
 * hand. A compile-time check then holds the list to the exact layout of the struct. Callers take
 * the list from weightsEntries and pass one of its entries, with a weights table, to entryValues,
 * which turns the offset and count into a view of that table's values.
 */
#include "eval/evaluation_weights.h"

#include <iterator>

namespace {

// The count is the field's size divided by that of one value, so a single number gives 1 and an
// array its length: pieceValue has 20 bytes and gives 5. This holds only while every field is an
// int32_t or an array of them.
#define WEIGHTS_ENTRY(group, field, lowest, highest)                                                \
    WeightsEntry {                                                                                  \
#field, group, offsetof(EvaluationWeights, field),                                          \
            static_cast < int>(sizeof(EvaluationWeights::field) / sizeof(int32_t)), lowest, highest \
    }

// The ranges keep every sum the evaluation forms well inside the scores that are no mates.
constexpr WeightsEntry ENTRIES[] = {
    WEIGHTS_ENTRY("Material and placement", pieceValue, 1, 10000),
    WEIGHTS_ENTRY("Material and placement", rankBonus, -1000, 1000),
    WEIGHTS_ENTRY("Material and placement", pawnPlacement, -1000, 1000),
    WEIGHTS_ENTRY("Material and placement", centreStep, -200, 200),
    WEIGHTS_ENTRY("Material and placement", placementNear, -50, 50),
    WEIGHTS_ENTRY("Material and placement", cornerKnight, -500, 500),
    WEIGHTS_ENTRY("Material and placement", kingAwayFromPawns, -500, 500),
    WEIGHTS_ENTRY("Material and placement", earlyQueen, -100, 100),
    WEIGHTS_ENTRY("Material and placement", earlyRook, -1000, 1000),
    WEIGHTS_ENTRY("Piece patterns", developmentRows, -2000, 2000),
    WEIGHTS_ENTRY("Piece patterns", trappedPieceRows, -2000, 2000),
    WEIGHTS_ENTRY("Piece patterns", trappedRookRows, -2000, 2000),
    WEIGHTS_ENTRY("Files, ranks, passers and trades", openFileRook, -1000, 1000),
    WEIGHTS_ENTRY("Files, ranks, passers and trades", openFileQueen, -1000, 1000),
    WEIGHTS_ENTRY("Files, ranks, passers and trades", connectedRooks, -1000, 1000),
    WEIGHTS_ENTRY("Files, ranks, passers and trades", seventhRank, -1000, 1000),
    WEIGHTS_ENTRY("Files, ranks, passers and trades", passerProximity, -50, 50),
    WEIGHTS_ENTRY("Files, ranks, passers and trades", tradeBonus, -500, 500),
    WEIGHTS_ENTRY("Files, ranks, passers and trades", tradeLead, 0, 10000),
    WEIGHTS_ENTRY("Files, ranks, passers and trades", tradePawnSlack, 0, 10000),
    WEIGHTS_ENTRY("Files, ranks, passers and trades", blockedPasser, -1000, 1000),
    WEIGHTS_ENTRY("Pawn structure", passerValue, -2000, 2000),
    WEIGHTS_ENTRY("Pawn structure", edgePasserValue, -2000, 2000),
    WEIGHTS_ENTRY("Pawn structure", connectedPasserBonus, -2000, 2000),
    WEIGHTS_ENTRY("Pawn structure", backwardPawn, -500, 500),
    WEIGHTS_ENTRY("Pawn structure", doubledPawn, -500, 500),
    WEIGHTS_ENTRY("Pawn structure", pawnFileTable, -100, 100),
    WEIGHTS_ENTRY("Pawn structure", unstoppablePasser, 0, 100),
    WEIGHTS_ENTRY("Pawn structure", wonPawnEnding, -2000, 2000),
    WEIGHTS_ENTRY("King safety", castlingState, -1000, 1000),
    WEIGHTS_ENTRY("King safety", queensAgainstKings, -100, 100),
    WEIGHTS_ENTRY("King safety", attackMaterial, 0, 40000),
    WEIGHTS_ENTRY("King safety", openFileAtKing, -1000, 1000),
    WEIGHTS_ENTRY("King safety", heavyPieceOnFile, -1000, 1000),
    WEIGHTS_ENTRY("King safety", kingAdvance, -200, 200),
    WEIGHTS_ENTRY("King safety", queenFarWing, -1000, 1000),
    WEIGHTS_ENTRY("King safety", blackKingsideShelterRows, -2000, 2000),
    WEIGHTS_ENTRY("King safety", blackQueensideShelterRows, -2000, 2000),
    WEIGHTS_ENTRY("King safety", whiteKingsideShelterRows, -2000, 2000),
    WEIGHTS_ENTRY("King safety", whiteQueensideShelterRows, -2000, 2000),
    WEIGHTS_ENTRY("Mobility", mobilityUnit, 0, 100),
    WEIGHTS_ENTRY("Mobility", hitHalves, -20, 20),
    WEIGHTS_ENTRY("Mobility", zoneWeight, -20, 20),
    WEIGHTS_ENTRY("Mobility", pawnFrontWeight, -50, 50),
    WEIGHTS_ENTRY("Mobility", zoneAttackersNeeded, 0, 20),
    WEIGHTS_ENTRY("Endgame", endgameMaterial, 0, 40000),
    WEIGHTS_ENTRY("Endgame", loneMinor, -2000, 2000),
    WEIGHTS_ENTRY("Endgame", bishopPromotionSquare, -1000, 1000),
    WEIGHTS_ENTRY("Endgame", wingEndingKings, -100, 100),
    WEIGHTS_ENTRY("Endgame", rookBehindPasser, -100, 100),
    WEIGHTS_ENTRY("Endgame", passerAgainstKnight, -2000, 2000),
    WEIGHTS_ENTRY("Endgame", endgameKnight, -1000, 1000),
    WEIGHTS_ENTRY("Endgame", bishopPair, -1000, 1000),
    WEIGHTS_ENTRY("Pawnless endings", pawnlessEdge, -50, 50),
    WEIGHTS_ENTRY("Pawnless endings", pawnlessKingDistance, -50, 50),
    WEIGHTS_ENTRY("Pawnless endings", pawnlessCorner, -50, 50),
};

#undef WEIGHTS_ENTRY

// The entries cover the table exactly, in its order, with no value left out.
constexpr bool entriesCoverTable() {
    // The byte offset at which the next entry has to start. pieceValue starts at 0 and holds 5
    // values, so rankBonus must start at 20; its 8 values move the mark to 52, where pawnPlacement
    // follows.
    size_t next = 0;
    for (const WeightsEntry &e : ENTRIES) {
        // A skipped field, a repeated one or two in the wrong order all show up here, because the
        // entry's offset then differs from the end of the one before it.
        if (e.offset != next) return false;
        next += e.count * sizeof(int32_t);
    }
    // The loop can't notice entries missing after the last one listed; comparing the end with the
    // struct's full size does.
    return next == sizeof(EvaluationWeights);
}
// A field added to the struct, moved or resized stops the build until the list agrees. Only the
// layout is checked: headings and ranges have to be kept right by hand.
static_assert(entriesCoverTable(), "every field of the weights table has its entry");

}  // namespace

// The view is of a constant with static storage, so it stays valid for the whole run and callers
// may keep pointers to its entries.
std::span<const WeightsEntry> weightsEntries() { return ENTRIES; }

// The offset counts bytes, hence the step through a char pointer before the values are viewed as
// int32_t. The span points into the caller's table: writes through it change that table at once,
// and it must not outlive it. Nothing here compares values with the entry's lowest and highest, so
// that is up to whoever writes them.
std::span<int32_t> entryValues(EvaluationWeights &weights, const WeightsEntry &entry) {
    return {reinterpret_cast<int32_t *>(reinterpret_cast<char *>(&weights) + entry.offset),
            static_cast<size_t>(entry.count)};
}

// The read-only twin, which also accepts constant tables such as BUILTIN_WEIGHTS. The rankBonus
// entry, with offset 20 and count 8, yields exactly rankBonus[0] to rankBonus[7].
std::span<const int32_t> entryValues(const EvaluationWeights &weights, const WeightsEntry &entry) {
    return {reinterpret_cast<const int32_t *>(reinterpret_cast<const char *>(&weights) + entry.offset),
            static_cast<size_t>(entry.count)};
}
