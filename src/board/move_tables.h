// Board geometry computed once at start-up: piece and pawn move lists, directions between squares,
// king distances and the pawn-file structure table.
#pragma once

#include <cstdint>

// One target of a piece's move list. For sliders, skip counts the entries from this one to the end of
// its ray inclusive, so advancing by skip lands on the next ray; kings and knights always have skip 1.
struct PieceStep {
    int32_t target;  // -1 ends the list
    int32_t skip;
};

inline constexpr int PAWN_ADVANCE = 1;   // the target must be empty; nothing is captured
inline constexpr int PAWN_PROMOTES = 2;  // the target is on the last rank

struct PawnStep {
    int32_t target;  // -1 ends the list
    int32_t skip;    // 2 on a single advance followed by a double one
    int32_t flags;
};

inline constexpr int PIECE_STEPS_MAX = 32;
inline constexpr int PAWN_STEPS_MAX = 5;

// Indexed [kind 0..4][square][entry].
extern PieceStep PieceMoveTable[5][64][PIECE_STEPS_MAX];
// Indexed [colour][square][entry].
extern PawnStep PawnMoveTable[2][64][PAWN_STEPS_MAX];
// The step from one square towards another along a line, or the knight jump between them; 0 otherwise.
extern int32_t DirectionTable[64][64];

inline constexpr int STEP_NONE = 0;
inline constexpr int STEP_ORTHOGONAL = 1;
inline constexpr int STEP_DIAGONAL = 2;
inline constexpr int STEP_KNIGHT = 3;
// Indexed by the absolute value of a step, 0..17.
extern int32_t StepKind[18];

extern int32_t KingDistance[64][64];
// Pawn-structure score from White's side, indexed [White's pawn-file mask][Black's pawn-file mask].
extern int8_t PawnFileTable[256][256];

void buildMoveTables();
