/*
 * Fills the lookup tables that replace board arithmetic during move generation. buildMoveTables
 * goes over the squares, letting the leaper, slider and pawn builders write lists ended by a
 * target of -1 and storing the step between each pair of squares. It then classifies the steps,
 * computes king distances and scores each pair of pawn-file masks. The tables are global and hold
 * zeros until it has run.
 */
#include "board/move_tables.h"

#include <bit>
#include <cstdlib>

#include "board/position.h"

PieceStep PieceMoveTable[5][64][PIECE_STEPS_MAX];
PawnStep PawnMoveTable[2][64][PAWN_STEPS_MAX];
int32_t DirectionTable[64][64];
int32_t StepKind[18];
int32_t KingDistance[64][64];
int8_t PawnFileTable[256][256];

namespace {

// The order of the steps is the order in which the generator emits moves.
constexpr int KingSteps[8] = {8, -8, 1, -1, 7, -7, 9, -9};
constexpr int RookSteps[4] = {8, -8, 1, -1};
constexpr int BishopSteps[4] = {7, -7, 9, -9};
constexpr int KnightSteps[8] = {10, -10, 17, -17, 15, -15, 6, -6};

// A step is valid when it stays on the board and does not wrap around an edge (no single step or
// knight jump changes the file by more than 2).
bool validStep(int from, int step) {
    // Going right from h1 (7) gives 8, which is a1's neighbour a2: the file falls from 7 to 0, a
    // change of 7, so the step is refused.
    int to = from + step;
    return to >= 0 && to < 64 && std::abs(fileOf(to) - fileOf(from)) <= 2;
}

void buildLeaper(PieceStep *list, int square, const int *steps, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (validStep(square, steps[i])) list[n++] = {square + steps[i], 1};
    list[n] = {-1, 0};
}

void buildSlider(PieceStep *list, int square, const int *steps, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        int rayStart = n;
        for (int at = square; validStep(at, steps[i]); at += steps[i]) list[n++] = {at + steps[i], 0};
        // The skips can be set only once the ray's length is known. A ray of three squares gets 3,
        // 2, 1, so each entry leads to the same place, the start of the next ray.
        for (int e = rayStart; e < n; ++e) list[e].skip = n - e;
    }
    list[n] = {-1, 0};
}

void buildPawns(int square) {
    int rank = rankOf(square), file = fileOf(square);
    PawnStep *white = PawnMoveTable[WHITE][square];
    int n = 0;
    if (square + 8 < 64) {
        int promotes = rank == 6 ? PAWN_PROMOTES : 0;
        // From the start rank, skip 2 lets the generator pass the double advance when the square
        // in front is blocked, so the double entry must come directly after this one. At most four
        // entries and the end mark are written, which fills PAWN_STEPS_MAX.
        white[n++] = {square + 8, rank == 1 ? 2 : 1, PAWN_ADVANCE | promotes};
        if (rank == 1) white[n++] = {square + 16, 1, PAWN_ADVANCE};
        if (file != 0) white[n++] = {square + 7, 1, promotes};
        if (file != 7) white[n++] = {square + 9, 1, promotes};
    }
    white[n] = {-1, 0, 0};

    PawnStep *black = PawnMoveTable[BLACK][square];
    n = 0;
    if (square - 8 >= 0) {
        int promotes = rank == 1 ? PAWN_PROMOTES : 0;
        black[n++] = {square - 8, rank == 6 ? 2 : 1, PAWN_ADVANCE | promotes};
        if (rank == 6) black[n++] = {square - 16, 1, PAWN_ADVANCE};
        if (file != 0) black[n++] = {square - 9, 1, promotes};
        if (file != 7) black[n++] = {square - 7, 1, promotes};
    }
    black[n] = {-1, 0, 0};
}

int direction(int from, int to) {
    if (from == to) return 0;
    int df = std::abs(fileOf(to) - fileOf(from));
    int dr = std::abs(rankOf(to) - rankOf(from));
    // Dividing the difference by the number of squares travelled leaves a single signed step: a1
    // (0) to d4 (27) is 27 / 3 = 9, and the way back gives -9.
    if (df == 0) return (to - from) / dr;
    if (dr == 0 || df == dr) return (to - from) / df;
    if ((df == 1 && dr == 2) || (df == 2 && dr == 1)) return to - from;
    return 0;
}

int islands(unsigned mask) {
    // A run starts at every set bit whose lower neighbour is clear.
    return std::popcount(mask & ~(mask << 1) & 0xFFu);
}

// Counts set bits with neither neighbour set. For mask 1011 in binary this is 1, while islands
// gives 2.
int singles(unsigned mask) { return std::popcount(mask & ~(mask << 1) & ~(mask >> 1) & 0xFFu); }

}  // namespace

void buildMoveTables() {
    for (int square = 0; square < 64; ++square) {
        buildLeaper(PieceMoveTable[KING][square], square, KingSteps, 8);
        buildSlider(PieceMoveTable[QUEEN][square], square, KingSteps, 8);
        buildSlider(PieceMoveTable[ROOK][square], square, RookSteps, 4);
        buildSlider(PieceMoveTable[BISHOP][square], square, BishopSteps, 4);
        buildLeaper(PieceMoveTable[KNIGHT][square], square, KnightSteps, 8);
        buildPawns(square);
        for (int to = 0; to < 64; ++to) DirectionTable[square][to] = direction(square, to);
    }

    // Each step size belongs to one class only, which lets the attack test find the class from the
    // absolute step alone.
    for (int &kind : StepKind) kind = STEP_NONE;
    StepKind[1] = StepKind[8] = STEP_ORTHOGONAL;
    StepKind[7] = StepKind[9] = STEP_DIAGONAL;
    StepKind[6] = StepKind[10] = StepKind[15] = StepKind[17] = STEP_KNIGHT;

    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) {
            int df = std::abs(fileOf(a) - fileOf(b)), dr = std::abs(rankOf(a) - rankOf(b));
            // A king covers a file and a rank in one diagonal step, so the larger difference is
            // the distance.
            KingDistance[a][b] = df > dr ? df : dr;
        }

    for (unsigned w = 0; w < 256; ++w)
        for (unsigned b = 0; b < 256; ++b) {
            // Isolated files weigh double; files held by one side only and the number of islands
            // weigh one each. With White 1011 and Black 0011 in binary the score is -2 + 1 - 0 + 1
            // - 2 = -2. Swapping the masks flips the sign, and the total stays within 20 either
            // way, so it fits int8_t.
            int score = 2 * (singles(b) - singles(w)) + std::popcount(w & ~b & 0xFFu) - std::popcount(b & ~w & 0xFFu) +
                        islands(b) - islands(w);
            PawnFileTable[w][b] = static_cast<int8_t>(score);
        }
}
