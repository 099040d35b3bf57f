// Every number the evaluation weighs its terms with, as one table of named entries: the built-in set
// is the engine's own hand-tuned one; a weights file can replace it for a search (see weights_file.h).
// All values are in the evaluation's unit, a pawn being 400, unless an entry says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct EvaluationWeights {
    // Material and the root's placement tables.
    int32_t pieceValue[5];  // queen, rook, bishop, knight, pawn (the king's cancels out)
    int32_t rankBonus[8];   // by rank index, seen from the table's own side
    int32_t pawnPlacement[64];
    int32_t centreStep;         // per ring nearer the centre
    int32_t placementNear[5];   // king, queen, rook, bishop, knight: per step nearer the root's enemy king
    int32_t cornerKnight[2];    // penalty in the near corners, in the far ones
    int32_t kingAwayFromPawns;  // the endgame king's value on files away from every pawn
    int32_t earlyQueen;         // per enemy piece, for a queen out early
    int32_t earlyRook;          // for a rook out early on a file with pawns
    // Pattern rows, one weight per row in the order of their tables.
    int32_t developmentRows[30];
    int32_t trappedPieceRows[36];
    int32_t trappedRookRows[4];
    // Pieces on files and ranks, passers and trades.
    int32_t openFileRook;
    int32_t openFileQueen;
    int32_t connectedRooks;
    int32_t seventhRank;
    int32_t passerProximity[2];  // per step of the enemy king away, of the own king away
    int32_t tradeBonus;          // per enemy piece exchanged since the root
    int32_t tradeLead;           // the material lead the trade bonus needs
    int32_t tradePawnSlack;      // how far the pawn structure may speak against the side ahead
    int32_t blockedPasser;
    // Pawn structure.
    int32_t passerValue[8];      // files b..g, by advance
    int32_t edgePasserValue[8];  // files a and h
    int32_t connectedPasserBonus[8];
    int32_t backwardPawn;
    int32_t doubledPawn;
    int32_t pawnFileTable;         // per point of the pawn-file table
    int32_t unstoppablePasser[2];  // factor and offset of factor x (advance + offset)
    int32_t wonPawnEnding;
    // King safety.
    int32_t castlingState[4];  // castled king side, castled queen side, king-side right lost, queen-side lost
    int32_t queensAgainstKings;
    int32_t attackMaterial;     // the attacker needs more piece material than this
    int32_t openFileAtKing[2];  // on the king's file, on a file beside it
    int32_t heavyPieceOnFile;   // per queen or rook on such a file
    int32_t kingAdvance;        // per rank the king has left behind
    int32_t queenFarWing;
    int32_t blackKingsideShelterRows[8];
    int32_t blackQueensideShelterRows[7];
    int32_t whiteKingsideShelterRows[8];
    int32_t whiteQueensideShelterRows[7];
    // Mobility and the king-zone attack.
    int32_t mobilityUnit;   // the factor of the whole mobility sum
    int32_t hitHalves;      // per enemy piece hit, in halves of a reached square
    int32_t zoneWeight[4];  // per king-zone square seen, by kind: queen, rook, bishop, knight
    int32_t pawnFrontWeight;
    int32_t zoneAttackersNeeded;  // the zone weight counts from this many attackers on (the queen two)
    // The endgame.
    int32_t endgameMaterial;  // both sides below this much piece material: the endgame
    int32_t loneMinor[2];     // a lone bishop, a lone knight against pawns
    int32_t bishopPromotionSquare;
    int32_t wingEndingKings;
    int32_t rookBehindPasser;
    int32_t passerAgainstKnight;
    int32_t endgameKnight;
    int32_t bishopPair;
    // Pawnless endings: the mating gradient.
    int32_t pawnlessEdge;          // per step of the lone king from the edge
    int32_t pawnlessKingDistance;  // per step between the kings
    int32_t pawnlessCorner;        // per step of the lone king from the mating corner
};

// One named entry of the table: where its values lie and the range each may take.
struct WeightsEntry {
    const char *name;
    const char *group;  // the heading the entry is written under
    size_t offset;      // of its first value in EvaluationWeights
    int count;
    int32_t lowest;
    int32_t highest;
};

// The entries in the order of the table.
std::span<const WeightsEntry> weightsEntries();
// The values of an entry in a table.
std::span<int32_t> entryValues(EvaluationWeights &weights, const WeightsEntry &entry);
std::span<const int32_t> entryValues(const EvaluationWeights &weights, const WeightsEntry &entry);

inline constexpr EvaluationWeights BUILTIN_WEIGHTS{
    .pieceValue = {4400, 2200, 1440, 1440, 400},
    .rankBonus = {0, 0, 0, 0, 20, 40, 70, 70},
    // Rows from the first rank up.
    .pawnPlacement =
        {
            0,   0,   0,   0,   0,   0,   0,   0,    //
            0,   0,   0,   0,   0,   0,   0,   0,    //
            0,   0,   8,   20,  24,  8,   0,   0,    //
            8,   8,   16,  28,  32,  16,  8,   8,    //
            16,  16,  24,  36,  40,  24,  16,  16,   //
            32,  32,  40,  42,  56,  40,  32,  32,   //
            120, 120, 128, 140, 140, 128, 120, 120,  //
            0,   0,   0,   0,   0,   0,   0,   0,    //
        },
    .centreStep = 10,
    .placementNear = {1, 3, 3, 3, 5},
    .cornerKnight = {60, 99},
    .kingAwayFromPawns = -40,
    .earlyQueen = 12,
    .earlyRook = 100,
    .developmentRows = {-80, -80, 80,  80,  -32, -32, -32, -32, -32, -32, 32, 32,   32,   32,  32,
                        32,  20,  -20, -25, -25, 25,  25,  100, 100, 50,  50, -100, -100, -50, -50},
    .trappedPieceRows = {-475, -475, 475,  475, -475, 475,  -120, -120, 120,  120,  -120, 120,
                         -120, -120, 120,  120, -120, -120, 120,  120,  -120, -120, 120,  120,
                         -475, 475,  -475, 475, 120,  120,  -120, -120, -120, -120, 120,  120},
    .trappedRookRows = {200, 200, -200, -200},
    .openFileRook = 45,
    .openFileQueen = 25,
    .connectedRooks = 40,
    .seventhRank = 50,
    .passerProximity = {5, 2},
    .tradeBonus = 80,
    .tradeLead = 400,
    .tradePawnSlack = 200,
    .blockedPasser = 99,
    .passerValue = {0, 27, 51, 77, 102, 204, 408, 0},
    .edgePasserValue = {0, 21, 39, 60, 79, 158, 312, 0},
    .connectedPasserBonus = {0, 0, 28, 57, 85, 110, 0, 0},
    .backwardPawn = 15,
    .doubledPawn = 30,
    .pawnFileTable = 20,
    .unstoppablePasser = {40, 93},
    .wonPawnEnding = 335,
    .castlingState = {150, 100, -75, -50},
    .queensAgainstKings = 12,
    .attackMaterial = 5200,
    .openFileAtKing = {100, 80},
    .heavyPieceOnFile = 80,
    .kingAdvance = 19,
    .queenFarWing = 59,
    .blackKingsideShelterRows = {60, 60, 60, 13, 26, 39, 100, 100},
    .blackQueensideShelterRows = {60, 60, 60, 13, 26, 39, 100},
    .whiteKingsideShelterRows = {-60, -60, -60, -13, -26, -39, -100, -100},
    .whiteQueensideShelterRows = {-60, -60, -60, -13, -26, -39, -100},
    .mobilityUnit = 10,
    .hitHalves = 3,
    .zoneWeight = {2, 3, 4, 4},
    .pawnFrontWeight = 5,
    .zoneAttackersNeeded = 3,
    .endgameMaterial = 6600,
    .loneMinor = {640, 440},
    .bishopPromotionSquare = 80,
    .wingEndingKings = 16,
    .rookBehindPasser = 6,
    .passerAgainstKnight = 600,
    .endgameKnight = 40,
    .bishopPair = 75,
    .pawnlessEdge = 2,
    .pawnlessKingDistance = 1,
    .pawnlessCorner = 2,
};
