#include "board/chess960_start.h"

#include "board/position.h"

namespace {

// The knights' places among the five squares left once bishops and queen stand, in the numbering's order.
constexpr int KNIGHT_PLACES[10][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};

constexpr int NO_PIECE = -1;

// The file of the n-th (0-based) free square of the rank.
int freeFile(const std::array<int, 8> &rank, int n) {
    for (int file = 0; file < 8; ++file)
        if (rank[file] == NO_PIECE && n-- == 0) return file;
    return -1;
}

}  // namespace

std::array<int, 8> chess960BackRank(int number) {
    std::array<int, 8> rank;
    rank.fill(NO_PIECE);
    int n = number % CHESS960_POSITIONS;
    if (n < 0) n += CHESS960_POSITIONS;
    rank[2 * (n % 4) + 1] = BISHOP;  // light squares: b, d, f, h
    n /= 4;
    rank[2 * (n % 4)] = BISHOP;  // dark squares: a, c, e, g
    n /= 4;
    rank[freeFile(rank, n % 6)] = QUEEN;
    n /= 6;
    // Both knights' squares are counted before either is placed.
    const int first = freeFile(rank, KNIGHT_PLACES[n][0]), second = freeFile(rank, KNIGHT_PLACES[n][1]);
    rank[first] = KNIGHT;
    rank[second] = KNIGHT;
    rank[freeFile(rank, 0)] = ROOK;
    rank[freeFile(rank, 0)] = KING;
    rank[freeFile(rank, 0)] = ROOK;
    return rank;
}

std::string chess960StartFen(int number) {
    const std::array<int, 8> rank = chess960BackRank(number);
    std::string black, white;
    for (int kind : rank) {
        white += PIECE_LETTERS[kind];
        black += static_cast<char>(PIECE_LETTERS[kind] - 'A' + 'a');
    }
    return black + "/pppppppp/8/8/8/8/PPPPPPPP/" + white + " w KQkq - 0 1";
}
