/*
 * Scores castling, queen distance and the attack on each king by reading the search board and the
 * node's castling states, pawn files and piece material, changing none of them. The scoring terms
 * work out a value per side and return White's less Black's. For the attack, kingAttack first asks
 * whether the attacker has enough material; only then are open files, heavy pieces, the king's
 * advance, a distant queen and the shelter rows added up. With the knowledge switch off these
 * terms are 0. Both kings must be on the board, since their squares are used without a test for
 * -1.
 */
#include "eval/king_safety.h"

#include <algorithm>

#include "board/move_tables.h"
#include "board/position.h"
#include "eval/knowledge_switch.h"
#include "eval/pattern_row.h"
#include "eval/search_board.h"

namespace {

// Shelter and storm rows by the wing the defending king calls home, with White's sign.
constexpr PatternRow BlackKingsideShelterRows[] = {
    patternRow(+60, "!BP@f7 !BP@f6"),
    patternRow(+60, "!BP@g7 !BP@g6"),
    patternRow(+60, "!BP@h7 !BP@h6"),
    patternRow(+13, "WP@f4|WP@g4|WP@h4"),
    patternRow(+26, "WP@f5|WP@g5|WP@h5"),
    patternRow(+39, "WP@f6|WP@g6|WP@h6"),
    patternRow(+100, "!BP@g7 #1 WP@f6|WB@f6"),
    // Knight and queen against h7 with the king on h8, or on g8 with its own rook on f8.
    patternRow(+100, "WN@g5 #1@h6 !BP@g7 #16@h8|#16@g8 #16@h8|#19@f8"),
};

// Alternatives within a storm row count once: White pawns on a5 and b5 give 26 together, while
// pawns on a4 and b5 meet two rows and give 13 + 26 = 39.
constexpr PatternRow BlackQueensideShelterRows[] = {
    patternRow(+60, "!BP@c7 !BP@c6"),          patternRow(+60, "!BP@b7 !BP@b6"),
    patternRow(+60, "!BP@a7 !BP@a6"),          patternRow(+13, "WP@a4|WP@b4|WP@c4"),
    patternRow(+26, "WP@a5|WP@b5|WP@c5"),      patternRow(+39, "WP@a6|WP@b6|WP@c6"),
    patternRow(+100, "!BP@b7 #1 WP@c6|WB@c6"),
};

// Black's rows with colours and ranks mirrored and the signs turned: slot 17 stands for slot 1, 0
// for 16 and 3 for 19. A change to one table needs its mirror image here, or the two sides are
// judged differently.
constexpr PatternRow WhiteKingsideShelterRows[] = {
    patternRow(-60, "!WP@f2 !WP@f3"),           patternRow(-60, "!WP@g2 !WP@g3"),
    patternRow(-60, "!WP@h2 !WP@h3"),           patternRow(-13, "BP@f5|BP@g5|BP@h5"),
    patternRow(-26, "BP@f4|BP@g4|BP@h4"),       patternRow(-39, "BP@f3|BP@g3|BP@h3"),
    patternRow(-100, "!WP@g2 #17 BP@f3|BB@f3"), patternRow(-100, "BN@g4 #17@h3 !WP@g2 #0@h1|#0@g1 #0@h1|#3@f1"),
};

constexpr PatternRow WhiteQueensideShelterRows[] = {
    patternRow(-60, "!WP@c2 !WP@c3"),           patternRow(-60, "!WP@b2 !WP@b3"),
    patternRow(-60, "!WP@a2 !WP@a3"),           patternRow(-13, "BP@a5|BP@b5|BP@c5"),
    patternRow(-26, "BP@a4|BP@b4|BP@c4"),       patternRow(-39, "BP@a3|BP@b3|BP@c3"),
    patternRow(-100, "!WP@b2 #17 BP@c3|BB@c3"),
};

// Scoring takes weight i from the table passed in, not from the row, so rows and weights must
// agree in number and order. These checks tie the numbers written in the rows to the built-in
// ones.
static_assert(rowWeightsAre<BlackKingsideShelterRows>(BUILTIN_WEIGHTS.blackKingsideShelterRows));
static_assert(rowWeightsAre<BlackQueensideShelterRows>(BUILTIN_WEIGHTS.blackQueensideShelterRows));
static_assert(rowWeightsAre<WhiteKingsideShelterRows>(BUILTIN_WEIGHTS.whiteKingsideShelterRows));
static_assert(rowWeightsAre<WhiteQueensideShelterRows>(BUILTIN_WEIGHTS.whiteQueensideShelterRows));

}  // namespace

int heavyPiecesOnFile(const SearchBoard &b, int attacker, int square, const NodeState &node) {
    int file = fileOf(square);
    int defender = 1 - attacker;
    // One defending pawn anywhere on the file is enough for 0. attackOnKing asks only about files
    // without pawns, so this test matters to other callers.
    if ((node.pawnFiles[defender] >> file) & 1) return 0;
    int count = 0;
    // The slots run from the queen through both rooks. A promoted pawn keeps its pawn slot and is
    // therefore not counted.
    for (int slot = slotOf(attacker, QUEEN_OFFSET); slot <= slotOf(attacker, H_ROOK_OFFSET); ++slot) {
        int at = b.pieceSquare[slot];
        if (at != -1 && fileOf(at) == file) ++count;
    }
    return std::min(count, 2);
}

int castlingStateOf(const NodeState &node, int side, const EvaluationWeights &w) {
    if (!evaluationKnowledgeOn) return 0;
    int kingside = node.castleKingside[side];
    int queenside = node.castleQueenside[side];
    if (kingside == CASTLING_POSSIBLE && queenside == CASTLING_POSSIBLE) return 0;
    // Having castled settles the value before any lost right is looked at, so it is never mixed
    // with the penalties below.
    if (kingside == CASTLED) return w.castlingState[0];
    if (queenside == CASTLED) return w.castlingState[1];
    int value = 0;
    // The losses add up: with the built-in weights, both rights gone without castling cost 75 + 50
    // = 125.
    if (kingside == CASTLING_LOST) value += w.castlingState[2];
    if (queenside == CASTLING_LOST) value += w.castlingState[3];
    return value;
}

int castlingState(const NodeState &node, const EvaluationWeights &w) {
    return castlingStateOf(node, WHITE, w) - castlingStateOf(node, BLACK, w);
}

int queenNearKings(const SearchBoard &b, int side, const EvaluationWeights &w) {
    if (!evaluationKnowledgeOn) return 0;
    int wq = b.pieceSquare[WHITE_QUEEN];
    int bq = b.pieceSquare[BLACK_QUEEN];
    // Both queens are required even though only one is measured, so the term vanishes for both
    // sides at once when either is traded.
    if (wq == -1 || bq == -1) return 0;
    int queen = side == WHITE ? wq : bq;
    // 14 is the largest sum of the two distances: a queen next to both kings gets the most.
    return w.queensAgainstKings * (14 - KingDistance[queen][b.pieceSquare[BLACK_KING_SLOT]] -
                                   KingDistance[queen][b.pieceSquare[WHITE_KING_SLOT]]);
}

// Equals queenNearKings for White less the same for Black, the two 14s cancelling. If Black's
// queen is 5 and 3 steps from the kings and White's 2 and 4, the built-in result is 12 x (8 - 6) =
// 24.
int queensAgainstKings(const SearchBoard &b, const NodeState &, const EvaluationWeights &w) {
    if (!evaluationKnowledgeOn) return 0;
    int wq = b.pieceSquare[WHITE_QUEEN];
    int bq = b.pieceSquare[BLACK_QUEEN];
    if (wq == -1 || bq == -1) return 0;
    int wk = b.pieceSquare[WHITE_KING_SLOT];
    int bk = b.pieceSquare[BLACK_KING_SLOT];
    return w.queensAgainstKings *
           (KingDistance[bq][bk] + KingDistance[bq][wk] - KingDistance[wq][bk] - KingDistance[wq][wk]);
}

namespace {

bool fileOpen(const NodeState &node, int file) {
    return (((node.pawnFiles[WHITE] | node.pawnFiles[BLACK]) >> file) & 1) == 0;
}

// The attack on the defender's king, positive for the attacker.
int attackOnKing(const SearchBoard &b, int attacker, const NodeState &node, const EvaluationWeights &w) {
    int defender = 1 - attacker;
    int king = b.pieceSquare[defender == BLACK ? BLACK_KING_SLOT : WHITE_KING_SLOT];
    // A king in the corner file is judged from the file next to it, so that all three files exist.
    int centre = king;
    if (fileOf(king) == 0) centre = king + 1;
    // With the king on h1 the centre is g1, so an open g-file earns the larger weight and the
    // h-file counts as a neighbour.
    if (fileOf(king) == 7) centre = king - 1;

    int score = 0;
    // An open centre file holding the attacker's queen and one rook gives 100 + 2 x 80 = 260 with
    // the built-in weights.
    if (fileOpen(node, fileOf(centre)))
        score += w.openFileAtKing[0] + w.heavyPieceOnFile * heavyPiecesOnFile(b, attacker, centre, node);
    if (fileOpen(node, fileOf(centre) - 1))
        score += w.openFileAtKing[1] + w.heavyPieceOnFile * heavyPiecesOnFile(b, attacker, centre - 1, node);
    if (fileOpen(node, fileOf(centre) + 1))
        score += w.openFileAtKing[1] + w.heavyPieceOnFile * heavyPiecesOnFile(b, attacker, centre + 1, node);

    // A king that has left its last two ranks.
    int advance = defender == BLACK ? 7 - rankOf(centre) : rankOf(centre);
    // The count starts from the home rank, so the value jumps from 0 on the second rank to 2 x 19
    // = 38 on the third.
    if (advance >= 2) score += advance * w.kingAdvance;

    // The defender's queen far away on the other wing.
    int queen = b.pieceSquare[slotOf(defender, QUEEN_OFFSET)];
    if (queen != -1) {
        int queenFile = fileOf(queen);
        int kingFile = fileOf(king);
        if (queenFile <= 1 && kingFile >= 5) score += w.queenFarWing;
        if (queenFile >= 6 && kingFile <= 2) score += w.queenFarWing;
    }

    int white;
    if (defender == BLACK) {
        // Any state but lost, having castled included, selects a wing's rows. The king side is
        // asked first and wins when both qualify; with both lost no shelter is scored.
        if (node.castleKingside[BLACK] != CASTLING_LOST)
            white = sumPatternRows<BlackKingsideShelterRows>(b, w.blackKingsideShelterRows);
        else if (node.castleQueenside[BLACK] != CASTLING_LOST)
            white = sumPatternRows<BlackQueensideShelterRows>(b, w.blackQueensideShelterRows);
        else
            white = 0;
    } else {
        if (node.castleKingside[WHITE] != CASTLING_LOST)
            white = sumPatternRows<WhiteKingsideShelterRows>(b, w.whiteKingsideShelterRows);
        else if (node.castleQueenside[WHITE] != CASTLING_LOST)
            white = sumPatternRows<WhiteQueensideShelterRows>(b, w.whiteQueensideShelterRows);
        else
            white = 0;
    }
    // The rows carry White's sign; turn them to the attacker's.
    return score + (attacker == WHITE ? white : -white);
}

}  // namespace

int kingAttack(const SearchBoard &b, int attacker, const NodeState &node, const EvaluationWeights &w) {
    // The comparison is strict: material equal to the threshold still gives 0. Each attacker is
    // tested on its own material, so one side's attack can count while the other's does not.
    if (!evaluationKnowledgeOn || node.nonPawnMaterial[attacker] <= w.attackMaterial) return 0;
    return attackOnKing(b, attacker, node, w);
}

int kingShelterAndAttack(const SearchBoard &b, const NodeState &node, const EvaluationWeights &w) {
    return kingAttack(b, WHITE, node, w) - kingAttack(b, BLACK, node, w);
}
