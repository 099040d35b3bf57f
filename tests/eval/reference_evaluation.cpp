// Today's evaluation terms, kept word for word as the reference that every faster way of computing
// them must match: the pattern rows and their matcher, the piece patterns, king safety, mobility, the
// pawn structure (computed afresh, without the cache) and the frame's own terms. They read only the
// search board's piece arrays, never anything the faster code keeps beside them.

#include "reference_evaluation.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "board/move_tables.h"
#include "board/position.h"
#include "eval/evaluation_preparation.h"
#include "eval/knowledge_switch.h"
#include "eval/pawnless_ending.h"
#include "eval/search_board.h"

namespace reference {

// The weights of the terms' headers.
constexpr int ATTACK_MATERIAL_THRESHOLD = 5200;
constexpr int PAWN_FRONT_WEIGHT = 5;
constexpr int ZONE_ATTACKERS_NEEDED = 3;
constexpr int BACKWARD_PAWN_WEIGHT = 15;
constexpr int PAWN_FILE_TABLE_WEIGHT = 20;
constexpr int WON_PAWN_ENDING = 335;
constexpr int unstoppablePasser(int advance) { return 40 * (advance + 93); }

// ---- board pattern rows and their matcher
// Board patterns as rows of data: a weight and a few square conditions, written as short text so that
// each row reads like the chess it describes and is turned into a compact record at compile time.
//
// Row text: conditions separated by blanks must all hold; alternatives inside one condition are
// separated by '|' and at least one must hold. One alternative is
//   WP@e5   a White pawn (kind test: WK WQ WR WB WN WP, and BK .. BP for Black) stands on e5
//   #5@h7   slot 5 (the f1-bishop by its starting identity) stands on h7
//   #17     slot 17 (Black's queen) is on the board
//   WK~g2   White's king stands next to g2 (king distance 1); BK~g7 likewise for Black
// and a leading '!' negates it ("!BP@e7": no Black pawn on e7; the square may hold anything else).

enum PatternTest : int8_t {
    TEST_SLOT_ON = 0,         // + slot: that slot stands on the square
    TEST_WHITE_KIND_ON = 32,  // + kind: a White piece of that kind stands on the square
    TEST_BLACK_KIND_ON = 40,  // + kind: a Black piece of that kind
    TEST_WHITE_KING_NEAR = 48,
    TEST_BLACK_KING_NEAR = 49,
    TEST_SLOT_PRESENT = 64,  // + slot: that slot is on the board (square unused)
};

struct PatternAtom {
    int8_t test;
    int8_t square;
    bool negated;
};

inline constexpr int PATTERN_ALTERNATIVES = 4;
inline constexpr int PATTERN_CONDITIONS = 6;

struct PatternCondition {
    PatternAtom alternatives[PATTERN_ALTERNATIVES];
    int8_t count;
};

struct PatternRow {
    PatternCondition conditions[PATTERN_CONDITIONS];
    int8_t count;
    int16_t weight;
};

namespace pattern_text {

// Not constexpr on purpose: reaching it while a row is parsed makes the row text a compile error.
void malformedPatternRow();

consteval int squareAt(const char *t) {
    if (t[0] < 'a' || t[0] > 'h' || t[1] < '1' || t[1] > '8') malformedPatternRow();
    return (t[1] - '1') * 8 + (t[0] - 'a');
}

consteval int kindOfLetter(char c, bool white) {
    switch (c) {
        case 'K':
            return 0;
        case 'Q':
            return 1;
        case 'R':
            return 2;
        case 'B':
            return 3;
        case 'N':
            return 4;
        case 'P':
            return white ? 5 : 6;
        default:
            malformedPatternRow();
            return 0;
    }
}

// Parses one alternative starting at t[i]; returns the index just past it.
consteval int parseAtom(const char *t, int i, PatternAtom &atom) {
    atom.negated = false;
    if (t[i] == '!') {
        atom.negated = true;
        ++i;
    }
    if (t[i] == '#') {
        ++i;
        int slot = 0;
        if (t[i] < '0' || t[i] > '9') malformedPatternRow();
        while (t[i] >= '0' && t[i] <= '9') slot = slot * 10 + (t[i++] - '0');
        if (slot > 31) malformedPatternRow();
        if (t[i] == '@') {
            atom.test = static_cast<int8_t>(TEST_SLOT_ON + slot);
            atom.square = static_cast<int8_t>(squareAt(t + i + 1));
            return i + 3;
        }
        atom.test = static_cast<int8_t>(TEST_SLOT_PRESENT + slot);
        atom.square = 0;
        return i;
    }
    if (t[i] != 'W' && t[i] != 'B') malformedPatternRow();
    bool white = t[i] == 'W';
    if (t[i + 1] == 'K' && t[i + 2] == '~') {
        atom.test = white ? TEST_WHITE_KING_NEAR : TEST_BLACK_KING_NEAR;
        atom.square = static_cast<int8_t>(squareAt(t + i + 3));
        return i + 5;
    }
    int kind = kindOfLetter(t[i + 1], white);
    if (t[i + 2] != '@') malformedPatternRow();
    atom.test = static_cast<int8_t>((white ? TEST_WHITE_KIND_ON : TEST_BLACK_KIND_ON) + kind);
    atom.square = static_cast<int8_t>(squareAt(t + i + 3));
    return i + 5;
}

}  // namespace pattern_text

consteval PatternRow patternRow(int weight, const char *text) {
    PatternRow row{};
    row.weight = static_cast<int16_t>(weight);
    int i = 0;
    while (text[i] != 0) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        if (row.count == PATTERN_CONDITIONS) pattern_text::malformedPatternRow();
        PatternCondition &condition = row.conditions[row.count++];
        for (;;) {
            if (condition.count == PATTERN_ALTERNATIVES) pattern_text::malformedPatternRow();
            i = pattern_text::parseAtom(text, i, condition.alternatives[condition.count++]);
            if (text[i] != '|') break;
            ++i;
        }
        if (text[i] != ' ' && text[i] != 0) pattern_text::malformedPatternRow();
    }
    return row;
}

// Matching. The rows are constants, so each table is matched by code unrolled at compile time: every
// alternative becomes one comparison on the search board, as if the rows were written out by hand.
namespace pattern_match {

template <PatternAtom A>
inline bool atomHolds(const SearchBoard &b) {
    bool holds;
    if constexpr (A.test < TEST_WHITE_KIND_ON) {
        holds = b.pieceSquare[A.test - TEST_SLOT_ON] == A.square;
    } else if constexpr (A.test < TEST_BLACK_KIND_ON) {
        int slot = b.board[A.square];
        holds = slot < 16 && b.pieceKind[slot] == A.test - TEST_WHITE_KIND_ON;
    } else if constexpr (A.test < TEST_WHITE_KING_NEAR) {
        int slot = b.board[A.square];
        holds = slot >= 16 && slot < 32 && b.pieceKind[slot] == A.test - TEST_BLACK_KIND_ON;
    } else if constexpr (A.test == TEST_WHITE_KING_NEAR) {
        holds = KingDistance[b.pieceSquare[0]][A.square] == 1;
    } else if constexpr (A.test == TEST_BLACK_KING_NEAR) {
        holds = KingDistance[b.pieceSquare[16]][A.square] == 1;
    } else {
        holds = b.pieceSquare[A.test - TEST_SLOT_PRESENT] != -1;
    }
    return holds != A.negated;
}

template <PatternCondition C, size_t... I>
inline bool conditionHolds(const SearchBoard &b, std::index_sequence<I...>) {
    return (atomHolds<C.alternatives[I]>(b) || ...);
}

template <PatternRow R, size_t... I>
inline bool rowHolds(const SearchBoard &b, std::index_sequence<I...>) {
    return (conditionHolds<R.conditions[I]>(b, std::make_index_sequence<R.conditions[I].count>{}) && ...);
}

template <const auto &Rows, size_t... I>
inline int sumRows(const SearchBoard &b, std::index_sequence<I...>) {
    return ((rowHolds<Rows[I]>(b, std::make_index_sequence<Rows[I].count>{}) ? Rows[I].weight : 0) + ...);
}

}  // namespace pattern_match

// The sum of the weights of the rows of a constant table that hold on the search board.
template <const auto &Rows>
inline int sumPatternRows(const SearchBoard &b) {
    return pattern_match::sumRows<Rows>(b, std::make_index_sequence<std::size(Rows)>{});
}

// ---- piece patterns
namespace {

// Slots by starting identity: 0 king, 1 queen, 2 a1-rook, 3 h1-rook, 4 c1-bishop, 5 f1-bishop,
// 6 b1-knight, 7 g1-knight, 8..15 the a- to h-pawns; Black's are the same plus 16.
constexpr PatternRow DevelopmentRows[] = {
    // Centre bishops blocked by their own unmoved centre pawn.
    patternRow(-80, "#4@c1 #11@d2"),
    patternRow(-80, "#5@f1 #12@e2"),
    patternRow(+80, "#20@c8 #27@d7"),
    patternRow(+80, "#21@f8 #28@e7"),
    // A rook shut in by its uncastled king and undeveloped minor pieces.
    patternRow(-32, "#3@g1|#3@h1 #0@f1|#0@g1"),
    patternRow(-32, "#3@g1|#3@h1 #5@f1"),
    patternRow(-32, "#3@g1|#3@h1 #7@g1"),
    patternRow(-32, "#2@a1|#2@b1 #0@b1|#0@c1"),
    patternRow(-32, "#2@a1|#2@b1 #4@c1"),
    patternRow(-32, "#2@a1|#2@b1 #6@b1"),
    patternRow(+32, "#19@g8|#19@h8 #16@f8|#16@g8"),
    patternRow(+32, "#19@g8|#19@h8 #21@f8"),
    patternRow(+32, "#19@g8|#19@h8 #23@g8"),
    patternRow(+32, "#18@a8|#18@b8 #16@b8|#16@c8"),
    patternRow(+32, "#18@a8|#18@b8 #20@c8"),
    patternRow(+32, "#18@a8|#18@b8 #22@b8"),
    // Fianchetto beside the king.
    patternRow(+20, "#5@g2 WP@g3 WK~g2"),
    patternRow(-20, "#21@g7 BP@g6 BK~g7"),
    // A bishop standing in front of an unmoved centre pawn.
    patternRow(-25, "#5@d3 #11@d2"),
    patternRow(-25, "#4@e3 #12@e2"),
    patternRow(+25, "#21@d6 #27@d7"),
    patternRow(+25, "#20@e6 #28@e7"),
    // Knights on central squares, supported by a pawn and out of reach of enemy pawns.
    patternRow(+100, "WN@d6 WP@e5|WP@c5 !BP@e7 !BP@c7"),
    patternRow(+100, "WN@e6 WP@d5|WP@f5 !BP@d7 !BP@f7"),
    patternRow(+50, "WN@d5 WP@e4|WP@c4 !BP@e6 !BP@c6 !BP@e7 !BP@c7"),
    patternRow(+50, "WN@e5 WP@d4|WP@f4 !BP@d6 !BP@f6 !BP@d7 !BP@f7"),
    patternRow(-100, "BN@d3 BP@e4|BP@c4 !WP@e2 !WP@c2"),
    patternRow(-100, "BN@e3 BP@d4|BP@f4 !WP@d2 !WP@f2"),
    patternRow(-50, "BN@d4 BP@e5|BP@c5 !WP@e2 !WP@c2 !WP@e3 !WP@c3"),
    patternRow(-50, "BN@e4 BP@d5|BP@f5 !WP@d2 !WP@f2 !WP@d3 !WP@f3"),
};

constexpr PatternRow TrappedPieceRows[] = {
    // Bishops trapped behind pawns after taking one on the wing.
    patternRow(-475, "#5@h7 BP@g6 #29@f7|BB@f7|#16@f7|BN@e7"),
    patternRow(-475, "#4@a7 BP@b6 #26@c7|BB@c7|#16@c7|BN@d7"),
    patternRow(+475, "#21@h2 WP@g3 #13@f2|WB@f2|#0@f2|WN@e2"),
    patternRow(+475, "#20@a2 WP@b3 #10@c2|WB@c2|#0@c2|WN@d2"),
    patternRow(-475, "#5@b3 WP@a2 WP@c2 BP@b5 BP@c4"),
    patternRow(+475, "#21@b6 BP@a7 BP@c7 WP@b4 WP@c5"),
    // Knights short of squares.
    patternRow(-120, "WN@h7 BP@g7 BP@f6|BP@h6"),
    patternRow(-120, "WN@a7 BP@b7 BP@c6|BP@a6"),
    patternRow(+120, "BN@h2 WP@g2 WP@f3|WP@h3"),
    patternRow(+120, "BN@a2 WP@b2 WP@c3|WP@a3"),
    patternRow(-120, "WN@a4 WP@c3 WP@b2 BP@b6|BP@d6 BP@a7|BP@c7"),
    patternRow(+120, "BN@a5 BP@c6 BP@b7 WP@b3|WP@d3 WP@a2|WP@c2"),
    patternRow(-120, "WN@g7 #29@f7 BP@g6"),
    patternRow(-120, "WN@b7 #26@c7 BP@b6"),
    patternRow(+120, "BN@g2 #13@f2 WP@g3"),
    patternRow(+120, "BN@b2 #10@c2 WP@b3"),
    patternRow(-120, "WN@f7 BP@g7 BP@c7 BP@f6"),
    patternRow(-120, "WN@c7 BP@b7 BP@f7 BP@c6"),
    patternRow(+120, "BN@f2 WP@g2 WP@c2 WP@f3"),
    patternRow(+120, "BN@c2 WP@b2 WP@f2 WP@c3"),
    patternRow(-120, "WN@h6 BP@f7 BP@g6 BP@h5"),
    patternRow(-120, "WN@a6 BP@c7 BP@b6 BP@a5"),
    patternRow(+120, "BN@h3 WP@f2 WP@g3 WP@h4"),
    patternRow(+120, "BN@a3 WP@c2 WP@b3 WP@a4"),
    // Bishops walled in on the wing.
    patternRow(-475, "#4@g3 WP@f2 WP@h2 BP@f4 BP@g5"),
    patternRow(+475, "#20@g6 BP@f7 BP@h7 WP@f5 WP@g4"),
    patternRow(-475, "#5@h3 WP@g2 BP@g4 BP@f5|BP@h5"),
    patternRow(+475, "#21@h6 BP@g7 WP@g5 WP@f4|WP@h4"),
    // Rooks hemmed in by a knight, and knights in a corner.
    patternRow(+120, "BR@a7 WN@b6 BP@a6 BP@b7"),
    patternRow(+120, "BR@h7 WN@g6 BP@h6 BP@g7"),
    patternRow(-120, "WR@a2 BN@b3 WP@a3 WP@b2"),
    patternRow(-120, "WR@h2 BN@g3 WP@h3 WP@g2"),
    patternRow(-120, "WN@a8 BP@a7"),
    patternRow(-120, "WN@h8 BP@h7"),
    patternRow(+120, "BN@a1 WP@a2"),
    patternRow(+120, "BN@h1 WP@h2"),
};

constexpr PatternRow TrappedRookRows[] = {
    patternRow(+200, "BR@h2 WP@h3 WB@g2"),
    patternRow(+200, "BR@a2 WP@a3 WB@b2"),
    patternRow(-200, "WR@h7 BP@h6 BB@g7"),
    patternRow(-200, "WR@a7 BP@a6 BB@b7"),
};

}  // namespace

int developmentPatterns(const SearchBoard &b, const NodeState &) {
    return evaluationKnowledgeOn ? sumPatternRows<DevelopmentRows>(b) : 0;
}

int trappedPieces(const SearchBoard &b, const NodeState &) {
    return evaluationKnowledgeOn ? sumPatternRows<TrappedPieceRows>(b) : 0;
}

int trappedRooks(const SearchBoard &b, const NodeState &) {
    return evaluationKnowledgeOn ? sumPatternRows<TrappedRookRows>(b) : 0;
}

// ---- king safety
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

constexpr PatternRow BlackQueensideShelterRows[] = {
    patternRow(+60, "!BP@c7 !BP@c6"),          patternRow(+60, "!BP@b7 !BP@b6"),
    patternRow(+60, "!BP@a7 !BP@a6"),          patternRow(+13, "WP@a4|WP@b4|WP@c4"),
    patternRow(+26, "WP@a5|WP@b5|WP@c5"),      patternRow(+39, "WP@a6|WP@b6|WP@c6"),
    patternRow(+100, "!BP@b7 #1 WP@c6|WB@c6"),
};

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

}  // namespace

int heavyPiecesOnFile(const SearchBoard &b, int attacker, int square, const NodeState &node) {
    int file = fileOf(square);
    int defender = 1 - attacker;
    if ((node.pawnFiles[defender] >> file) & 1) return 0;
    int first = attacker == WHITE ? 1 : 17;
    int count = 0;
    for (int slot = first; slot < first + 3; ++slot) {
        int at = b.pieceSquare[slot];
        if (at != -1 && fileOf(at) == file) ++count;
    }
    return std::min(count, 2);
}

int castlingState(const NodeState &node) {
    if (!evaluationKnowledgeOn) return 0;
    int score = 0;
    for (int side = 0; side < 2; ++side) {
        int kingside = node.castleKingside[side];
        int queenside = node.castleQueenside[side];
        if (kingside == CASTLING_POSSIBLE && queenside == CASTLING_POSSIBLE) continue;
        int value = 0;
        if (kingside == CASTLED) {
            value = 150;
        } else if (queenside == CASTLED) {
            value = 100;
        } else {
            if (kingside == CASTLING_LOST) value -= 75;
            if (queenside == CASTLING_LOST) value -= 50;
        }
        score += side == WHITE ? value : -value;
    }
    return score;
}

int queensAgainstKings(const SearchBoard &b, const NodeState &) {
    if (!evaluationKnowledgeOn) return 0;
    int wq = b.pieceSquare[1];
    int bq = b.pieceSquare[17];
    if (wq == -1 || bq == -1) return 0;
    int wk = b.pieceSquare[WHITE_KING_SLOT];
    int bk = b.pieceSquare[BLACK_KING_SLOT];
    return 12 * (KingDistance[bq][bk] + KingDistance[bq][wk] - KingDistance[wq][bk] - KingDistance[wq][wk]);
}

namespace {

bool fileOpen(const NodeState &node, int file) {
    return (((node.pawnFiles[WHITE] | node.pawnFiles[BLACK]) >> file) & 1) == 0;
}

// The attack on the defender's king, positive for the attacker.
int attackOnKing(const SearchBoard &b, int attacker, const NodeState &node) {
    int defender = 1 - attacker;
    int king = b.pieceSquare[defender == BLACK ? BLACK_KING_SLOT : WHITE_KING_SLOT];
    // A king in the corner file is judged from the file next to it, so that all three files exist.
    int centre = king;
    if (fileOf(king) == 0) centre = king + 1;
    if (fileOf(king) == 7) centre = king - 1;

    int score = 0;
    if (fileOpen(node, fileOf(centre))) score += 100 + 80 * heavyPiecesOnFile(b, attacker, centre, node);
    if (fileOpen(node, fileOf(centre) - 1)) score += 80 + 80 * heavyPiecesOnFile(b, attacker, centre - 1, node);
    if (fileOpen(node, fileOf(centre) + 1)) score += 80 + 80 * heavyPiecesOnFile(b, attacker, centre + 1, node);

    // A king that has left its last two ranks.
    int advance = defender == BLACK ? 7 - rankOf(centre) : rankOf(centre);
    if (advance >= 2) score += advance * 19;

    // The defender's queen far away on the other wing.
    int queen = b.pieceSquare[defender == BLACK ? 17 : 1];
    if (queen != -1) {
        int queenFile = fileOf(queen);
        int kingFile = fileOf(king);
        if (queenFile <= 1 && kingFile >= 5) score += 59;
        if (queenFile >= 6 && kingFile <= 2) score += 59;
    }

    int white;
    if (defender == BLACK) {
        if (node.castleKingside[BLACK] != CASTLING_LOST)
            white = sumPatternRows<BlackKingsideShelterRows>(b);
        else if (node.castleQueenside[BLACK] != CASTLING_LOST)
            white = sumPatternRows<BlackQueensideShelterRows>(b);
        else
            white = 0;
    } else {
        if (node.castleKingside[WHITE] != CASTLING_LOST)
            white = sumPatternRows<WhiteKingsideShelterRows>(b);
        else if (node.castleQueenside[WHITE] != CASTLING_LOST)
            white = sumPatternRows<WhiteQueensideShelterRows>(b);
        else
            white = 0;
    }
    // The rows carry White's sign; turn them to the attacker's.
    return score + (attacker == WHITE ? white : -white);
}

}  // namespace

int kingShelterAndAttack(const SearchBoard &b, const NodeState &node) {
    if (!evaluationKnowledgeOn) return 0;
    int score = 0;
    if (node.nonPawnMaterial[WHITE] > ATTACK_MATERIAL_THRESHOLD) score += attackOnKing(b, WHITE, node);
    if (node.nonPawnMaterial[BLACK] > ATTACK_MATERIAL_THRESHOLD) score -= attackOnKing(b, BLACK, node);
    return score;
}

// ---- mobility
const int ZoneWeight[5] = {0, 2, 3, 4, 4};

namespace {

int zoneCentre(int kingSquare, int side) {
    if (side == BLACK) return kingSquare >= 8 ? kingSquare - 8 : kingSquare;
    return kingSquare < 56 ? kingSquare + 8 : kingSquare;
}

uint64_t neighbourhood(int square) {
    uint64_t mask = uint64_t{1} << square;
    for (const PieceStep *step = PieceMoveTable[KING][square]; step->target != -1; ++step)
        mask |= uint64_t{1} << step->target;
    return mask;
}

struct SideAttack {
    int weight;     // zone squares seen, by the weight of the seeing piece, plus the pawn front
    int attackers;  // pieces reaching the zone, the queen counting two
};

// Walks one side's queen, rooks, bishops and knights; adds to mobility and hits for that side.
SideAttack walkPieces(const SearchBoard &b, int side, uint64_t enemyZone, int &mobility, int &hits) {
    SideAttack attack{0, 0};
    int first = side == WHITE ? 1 : 17;
    int enemyZoneCentre = zoneCentre(b.pieceSquare[side == WHITE ? BLACK_KING_SLOT : WHITE_KING_SLOT], 1 - side);
    // The side's pawn front: its pawns that started on the enemy king's file or beside it, if near
    // the zone centre.
    int kingFile = fileOf(side == WHITE ? b.pieceSquare[BLACK_KING_SLOT] : b.pieceSquare[WHITE_KING_SLOT]);
    int firstPawn = side == WHITE ? 8 : 24;
    for (int f = kingFile - 1; f <= kingFile + 1; ++f) {
        if (f < 0 || f > 7) continue;
        int at = b.pieceSquare[firstPawn + f];
        if (at != -1 && KingDistance[enemyZoneCentre][at] < 2) attack.weight += PAWN_FRONT_WEIGHT;
    }

    for (int slot = first; slot < first + 7; ++slot) {
        int from = b.pieceSquare[slot];
        if (from == -1) continue;
        int kind = b.pieceKind[slot];
        const PieceStep *list = PieceMoveTable[kind][from];
        bool inZone = false;
        int i = 0;
        while (list[i].target != -1) {
            int t = list[i].target;
            if ((enemyZone >> t) & 1) {
                attack.weight += ZoneWeight[kind];
                if (!inZone) {
                    attack.attackers += slot == first ? 2 : 1;
                    inZone = true;
                }
            }
            int occupant = b.board[t];
            if (occupant == EMPTY) {
                ++mobility;
                ++i;
            } else {
                if ((occupant < 16) != (side == WHITE)) ++hits;
                i += list[i].skip;
            }
        }
    }
    return attack;
}

}  // namespace

uint64_t kingZone(int kingSquare, int side) {
    return neighbourhood(kingSquare) | neighbourhood(zoneCentre(kingSquare, side));
}

int evaluateMobility(const SearchBoard &b) {
    if (!evaluationKnowledgeOn) return 0;
    uint64_t blackZone = kingZone(b.pieceSquare[BLACK_KING_SLOT], BLACK);
    uint64_t whiteZone = kingZone(b.pieceSquare[WHITE_KING_SLOT], WHITE);
    int whiteMobility = 0, whiteHits = 0, blackMobility = 0, blackHits = 0;
    SideAttack white = walkPieces(b, WHITE, blackZone, whiteMobility, whiteHits);
    SideAttack black = walkPieces(b, BLACK, whiteZone, blackMobility, blackHits);
    int mobility = whiteMobility - blackMobility;
    int hits = whiteHits - blackHits;
    int attack = (white.attackers >= ZONE_ATTACKERS_NEEDED ? white.weight / 2 : 0) -
                 (black.attackers >= ZONE_ATTACKERS_NEEDED ? black.weight / 2 : 0);
    return 10 * (mobility + (3 * hits) / 2 + attack);
}

// ---- pawn structure
const int PasserValue[8] = {0, 27, 51, 77, 102, 204, 408, 0};
const int EdgePasserValue[8] = {0, 21, 39, 60, 79, 158, 312, 0};
const int ConnectedPasserBonus[8] = {0, 0, 28, 57, 85, 110, 0, 0};

int16_t clampPawnScore(int score) { return static_cast<int16_t>(std::clamp(score, -32768, 32767)); }

int hasOpposition(int whiteKing, int blackKing, int flag) {
    int ranks = rankOf(blackKing) - rankOf(whiteKing);
    if (flag == 0 || ranks < 0) return 0;
    int files = std::abs(fileOf(blackKing) - fileOf(whiteKing));
    if (files == 0) return ranks % 2 == 0 ? 1 : 0;
    if (ranks == 0) return files % 2 == 0 ? 1 : 0;
    if (files == ranks) return ranks % 2 == 0 ? 1 : 0;
    return 0;
}

namespace {

// Both sides' pawns seen from their own side: advance 1..6 counts ranks from the side's first rank.
// front is the advance of the side's most advanced pawn on a file, rear is 7 minus the advance of its
// rearmost one (so both grow with the distance from where the pawns run to); 0 for an empty file.
struct PawnRanks {
    int front[2][8];
    int rear[2][8];
    int count[2];
};

void buildPawnRanks(const SearchBoard &b, PawnRanks &p) {
    for (int side = 0; side < 2; ++side) {
        p.count[side] = 0;
        for (int f = 0; f < 8; ++f) p.front[side][f] = p.rear[side][f] = 0;
        int firstSlot = side == WHITE ? 8 : 24;
        int pawnKind = side == WHITE ? WHITE_PAWN : BLACK_PAWN;
        for (int slot = firstSlot; slot < firstSlot + 8; ++slot) {
            int square = b.pieceSquare[slot];
            if (square < 0 || b.pieceKind[slot] != pawnKind) continue;
            int f = fileOf(square);
            int advance = side == WHITE ? rankOf(square) : 7 - rankOf(square);
            p.front[side][f] = std::max(p.front[side][f], advance);
            p.rear[side][f] = std::max(p.rear[side][f], 7 - advance);
            ++p.count[side];
        }
    }
}

int filesHolding(const PawnRanks &p, int side) {
    int n = 0;
    for (int f = 0; f < 8; ++f) n += p.front[side][f] != 0;
    return n;
}

// Whether the enemy's most advanced pawn on the file stands on the given advance of the side's own.
bool enemyFrontAt(const PawnRanks &p, int enemy, int file, int ownAdvance) {
    int a = p.front[enemy][file];
    return a != 0 && 7 - a == ownAdvance;
}

// Backward pawns of a side, counted on the rearmost pawn of each file.
int countBackward(const PawnRanks &p, int side) {
    int enemy = 1 - side;
    int backward = 0;
    for (int f = 0; f < 8; ++f) {
        int rear = p.rear[side][f];
        int lowestNeighbour = std::max(f > 0 ? p.rear[side][f - 1] : 0, f < 7 ? p.rear[side][f + 1] : 0);
        if (rear == 0 || lowestNeighbour == 0 || rear <= lowestNeighbour) continue;
        int advance = 7 - rear;
        bool safe = false;
        // One step brings it level with its neighbour, and nothing stops or hits that step.
        if (rear == lowestNeighbour + 1 && !enemyFrontAt(p, enemy, f, advance + 1) && p.front[side][f] != advance + 1) {
            safe = true;
            for (int g = f - 1; g <= f + 1; g += 2)
                if (g >= 0 && g < 8 && enemyFrontAt(p, enemy, g, advance + 2)) safe = false;
        }
        // Still on its second rank with the neighbour on the fourth: the double step levels it.
        if (!safe && rear == 6 && lowestNeighbour == 4) {
            int own = p.front[side][f];
            safe = own != 2 && own != 3 && !enemyFrontAt(p, enemy, f, 2) && !enemyFrontAt(p, enemy, f, 3);
            for (int g = f - 1; g <= f + 1; g += 2)
                if (g >= 0 && g < 8 && enemyFrontAt(p, enemy, g, 4)) safe = false;
        }
        if (!safe) ++backward;
    }
    return backward;
}

// The passed pawns of a side, valued (positive) and with the side's leading passer square (0 if none).
int scorePassers(const SearchBoard &b, const PawnRanks &p, int side, const NodeState &node, int blackToMove,
                 int &leader) {
    int enemy = 1 - side;
    int defenderToMove = enemy == BLACK ? blackToMove : 1 - blackToMove;
    int enemyKing = b.pieceSquare[enemy == BLACK ? BLACK_KING_SLOT : WHITE_KING_SLOT];
    int enemyKingAdvance = side == WHITE ? rankOf(enemyKing) : 7 - rankOf(enemyKing);
    bool defenderHasPieces = node.pieceCount[enemy] != 0;
    int total = 0;
    int previous = 0;
    int bestKey = -1;
    leader = 0;
    for (int f = 0; f < 8; ++f) {
        int a = p.front[side][f];
        bool passed = a != 0 && a > p.rear[enemy][f] && (f == 0 || a >= p.rear[enemy][f - 1]) &&
                      (f == 7 || a >= p.rear[enemy][f + 1]);
        if (!passed) {
            previous = 0;
            continue;
        }
        bool outsideSquare = !defenderHasPieces && (enemyKingAdvance < a - defenderToMove ||
                                                    std::abs(fileOf(enemyKing) - f) > 7 - a + defenderToMove);
        int value = outsideSquare ? unstoppablePasser(a) : (f == 0 || f == 7 ? EdgePasserValue[a] : PasserValue[a]);
        if (previous != 0 && std::abs(a - previous) <= 1) value += ConnectedPasserBonus[a];
        previous = a;
        total += value;
        // Further advanced first, then nearer the centre; the lower file keeps a tie.
        int key = a * 8 + std::min(f, 7 - f);
        if (key > bestKey) {
            bestKey = key;
            leader = (side == WHITE ? a : 7 - a) * 8 + f;
        }
    }
    return total;
}

// King support of the leading passers when only kings and pawns are left.
int pawnEnding(const SearchBoard &b, int blackToMove, int whitePasser, int blackPasser) {
    int wk = b.pieceSquare[WHITE_KING_SLOT];
    int bk = b.pieceSquare[BLACK_KING_SLOT];
    int score = 0;
    if (whitePasser != 0) {
        int r = rankOf(whitePasser);
        int files = std::abs(fileOf(bk) - fileOf(whitePasser));
        if (rankOf(bk) >= r - blackToMove && files <= 7 - r + blackToMove) {
            if (r == 6 && blackToMove == 0 && KingDistance[wk][whitePasser] == 1 && b.board[whitePasser + 8] == EMPTY)
                score += WON_PAWN_ENDING;
            if (r <= 5 && rankOf(wk) >= r && hasOpposition(wk, bk, blackToMove)) score += WON_PAWN_ENDING;
        }
    }
    if (blackPasser != 0) {
        int r = rankOf(blackPasser);
        int whiteToMove = 1 - blackToMove;
        int files = std::abs(fileOf(wk) - fileOf(blackPasser));
        if (rankOf(wk) <= r + whiteToMove && files <= r + whiteToMove) {
            if (r == 1 && blackToMove == 1 && KingDistance[bk][blackPasser] == 1 && b.board[blackPasser - 8] == EMPTY)
                score -= WON_PAWN_ENDING;
            if (r >= 2 && rankOf(bk) <= r && hasOpposition(wk, bk, whiteToMove)) score -= WON_PAWN_ENDING;
        }
    }
    return score;
}

}  // namespace

int evaluatePawns(const SearchBoard &b, const NodeState &node, int blackToMove, int &whitePasser, int &blackPasser) {
    whitePasser = blackPasser = 0;
    if (!evaluationKnowledgeOn) return 0;

    PawnRanks p;
    buildPawnRanks(b, p);
    int doubledWhite = p.count[WHITE] - filesHolding(p, WHITE);
    int doubledBlack = p.count[BLACK] - filesHolding(p, BLACK);
    int score =
        BACKWARD_PAWN_WEIGHT * (2 * (doubledBlack - doubledWhite) - countBackward(p, WHITE) + countBackward(p, BLACK)) +
        PAWN_FILE_TABLE_WEIGHT * PawnFileTable[node.pawnFiles[WHITE] & 255][node.pawnFiles[BLACK] & 255];
    score += scorePassers(b, p, WHITE, node, blackToMove, whitePasser);
    score -= scorePassers(b, p, BLACK, node, blackToMove, blackPasser);
    if (node.gameStage == 4) score += pawnEnding(b, blackToMove, whitePasser, blackPasser);

    return clampPawnScore(score);
}

// ---- the frame
namespace {

bool present(const SearchBoard &b, int slot) { return b.pieceSquare[slot] >= 0; }
int squareOf(const SearchBoard &b, int slot) { return b.pieceSquare[slot]; }
int min5(int x) { return x < 5 ? x : 5; }
int kingDistance(int a, int b) { return KingDistance[a][b]; }

constexpr int WHITE_QUEEN = 1, WHITE_A_ROOK = 2, WHITE_H_ROOK = 3, WHITE_C_BISHOP = 4, WHITE_F_BISHOP = 5,
              WHITE_B_KNIGHT = 6, WHITE_G_KNIGHT = 7;
constexpr int BLACK_QUEEN = 17, BLACK_A_ROOK = 18, BLACK_H_ROOK = 19, BLACK_C_BISHOP = 20, BLACK_F_BISHOP = 21,
              BLACK_B_KNIGHT = 22, BLACK_G_KNIGHT = 23;

}  // namespace

int stageOf(const int32_t castleKingside[2], const int32_t castleQueenside[2], const int32_t pieceCount[2],
            const int32_t pawnCount[2], const int32_t nonPawnMaterial[2]) {
    int stage = 0;
    if (castleKingside[WHITE] != CASTLING_POSSIBLE && castleKingside[BLACK] != CASTLING_POSSIBLE &&
        castleQueenside[WHITE] != CASTLING_POSSIBLE && castleQueenside[BLACK] != CASTLING_POSSIBLE)
        stage = 1;
    int pawns = pawnCount[WHITE] + pawnCount[BLACK];
    int pieces = pieceCount[WHITE] + pieceCount[BLACK];
    if (pawns < 12 || pieces < 10) stage = 2;
    if (nonPawnMaterial[WHITE] < 6600 && nonPawnMaterial[BLACK] < 6600) stage = 3;
    if (pieces == 0) stage = 4;
    if (pawns == 0 && pieces <= 4) stage = 5;
    return stage;
}

void classifyStage(NodeState &node) {
    node.gameStage =
        stageOf(node.castleKingside, node.castleQueenside, node.pieceCount, node.pawnCount, node.nonPawnMaterial);
}

void addEarlySorties(const SearchBoard &b, const NodeState &node, EvaluationSums &sums) {
    if (present(b, WHITE_QUEEN) && squareOf(b, WHITE_QUEEN) >= 16) sums.placement -= 12 * node.pieceCount[BLACK];
    if (present(b, BLACK_QUEEN) && squareOf(b, BLACK_QUEEN) < 48) sums.placement += 12 * node.pieceCount[WHITE];
    int pawnFileMask = node.pawnFiles[WHITE] | node.pawnFiles[BLACK];
    for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK}) {
        int s = squareOf(b, slot);
        if (s >= 24 && (pawnFileMask >> fileOf(s) & 1)) sums.placement -= 100;
    }
    for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK}) {
        int s = squareOf(b, slot);
        if (s >= 0 && s < 48 && (pawnFileMask >> fileOf(s) & 1)) sums.placement += 100;
    }
}

void addOpenFiles(const SearchBoard &b, const NodeState &node, EvaluationSums &sums) {
    int pawnFileMask = node.pawnFiles[WHITE] | node.pawnFiles[BLACK];
    if (pawnFileMask == 0xFF) return;
    auto onOpenFile = [&](int slot) {
        int s = squareOf(b, slot);
        return s >= 0 && !(pawnFileMask >> fileOf(s) & 1);
    };
    for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK})
        if (onOpenFile(slot)) sums.pattern += 45;
    for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK})
        if (onOpenFile(slot)) sums.pattern -= 45;
    if (onOpenFile(WHITE_QUEEN)) sums.pattern += 25;
    if (onOpenFile(BLACK_QUEEN)) sums.pattern -= 25;
}

namespace {
bool rooksConnected(const SearchBoard &b, int aRook, int hRook) {
    int from = squareOf(b, aRook), to = squareOf(b, hRook);
    if (from < 0 || to < 0) return false;
    int step = DirectionTable[from][to];
    if (StepKind[std::abs(step)] != 1) return false;
    for (int s = from + step; s != to; s += step)
        if (b.board[s] != EMPTY) return false;
    return true;
}
}  // namespace

void addConnectedRooks(const SearchBoard &b, EvaluationSums &sums) {
    if (rooksConnected(b, WHITE_A_ROOK, WHITE_H_ROOK)) sums.pattern += 40;
    if (rooksConnected(b, BLACK_A_ROOK, BLACK_H_ROOK)) sums.pattern -= 40;
}

void addSeventhRank(const SearchBoard &b, EvaluationSums &sums) {
    for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK, WHITE_QUEEN})
        if (squareOf(b, slot) >= 48) sums.pattern += 50;
    for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK, BLACK_QUEEN})
        if (present(b, slot) && squareOf(b, slot) < 16) sums.pattern -= 50;
}

void addPasserProximity(const SearchBoard &b, int whitePasser, int blackPasser, EvaluationSums &sums) {
    int wk = squareOf(b, WHITE_KING_SLOT), bk = squareOf(b, BLACK_KING_SLOT);
    if (whitePasser != 0 && rankOf(whitePasser) >= 3)
        sums.pattern +=
            (5 * min5(kingDistance(bk, whitePasser)) - 2 * min5(kingDistance(wk, whitePasser))) * rankOf(whitePasser);
    if (blackPasser != 0 && rankOf(blackPasser) <= 4)
        sums.pattern -= (5 * min5(kingDistance(wk, blackPasser)) - 2 * min5(kingDistance(bk, blackPasser))) *
                        (7 - rankOf(blackPasser));
}

void addTradeBonus(const EvaluationTables &tables, const NodeState &node, int pawnScore, EvaluationSums &sums) {
    // The side a pawn or more ahead is paid for every enemy piece exchanged since the root.
    if (node.materialBalance >= 400 && pawnScore >= -200 && node.pieceCount[BLACK] < tables.rootPieceCount[BLACK])
        sums.pattern += 80 * (tables.rootPieceCount[BLACK] - node.pieceCount[BLACK]);
    else if (node.materialBalance <= -400 && pawnScore <= 200 && node.pieceCount[WHITE] < tables.rootPieceCount[WHITE])
        sums.pattern -= 80 * (tables.rootPieceCount[WHITE] - node.pieceCount[WHITE]);
}

void addBlockedPasser(const SearchBoard &b, int whitePasser, int blackPasser, EvaluationSums &sums) {
    if (whitePasser != 0 && rankOf(whitePasser) == 6 && b.board[whitePasser + 8] != EMPTY) sums.pattern -= 99;
    if (blackPasser != 0 && rankOf(blackPasser) == 1 && b.board[blackPasser - 8] != EMPTY) sums.pattern += 99;
}

void addEndgameTerms(const SearchBoard &b, const NodeState &node, int blackToMove, int whitePasser, int blackPasser,
                     EvaluationSums &sums) {
    const int wk = squareOf(b, WHITE_KING_SLOT), bk = squareOf(b, BLACK_KING_SLOT);
    const int W = whitePasser, B = blackPasser;

    // A lone minor piece cannot win against pawns.
    if (node.pawnCount[WHITE] == 0 && node.pawnCount[BLACK] > 0 && node.pieceCount[WHITE] == 1 &&
        node.pieceCount[BLACK] == 0) {
        if (present(b, WHITE_C_BISHOP) || present(b, WHITE_F_BISHOP))
            sums.base -= 640;
        else if (present(b, WHITE_B_KNIGHT) || present(b, WHITE_G_KNIGHT))
            sums.base -= 440;
    }
    if (node.pawnCount[BLACK] == 0 && node.pawnCount[WHITE] > 0 && node.pieceCount[BLACK] == 1 &&
        node.pieceCount[WHITE] == 0) {
        if (present(b, BLACK_C_BISHOP) || present(b, BLACK_F_BISHOP))
            sums.base += 640;
        else if (present(b, BLACK_B_KNIGHT) || present(b, BLACK_G_KNIGHT))
            sums.base += 440;
    }

    // A bishop that controls the passer's promotion square. Black promotes on the first rank, where
    // the odd files are light; White on the eighth, where the odd files are dark.
    if (B != 0) {
        if (present(b, WHITE_F_BISHOP) && (fileOf(B) & 1)) sums.pattern += 80;
        if (present(b, WHITE_C_BISHOP) && !(fileOf(B) & 1)) sums.pattern += 80;
    }
    if (W != 0) {
        if (present(b, BLACK_F_BISHOP) && (fileOf(W) & 1)) sums.pattern -= 80;
        if (present(b, BLACK_C_BISHOP) && !(fileOf(W) & 1)) sums.pattern -= 80;
    }

    // Pawns on both wings with one piece each: the kings' distance matters.
    if (node.pieceCount[WHITE] == 1 && node.pieceCount[BLACK] == 1 && node.materialBalance != 0 &&
        (node.pawnFiles[WHITE] & 0x03) && (node.pawnFiles[WHITE] & 0xC0) && (node.pawnFiles[BLACK] & 0x03) &&
        (node.pawnFiles[BLACK] & 0xC0)) {
        int term = (7 - kingDistance(wk, bk)) * 16;
        sums.pattern += node.materialBalance < 0 ? term : -term;
    }

    // Rooks behind passed pawns.
    auto rookBehind = [&](int slot, int passer, bool below) {
        int s = squareOf(b, slot);
        return s >= 0 && fileOf(s) == fileOf(passer) && (below ? s < passer : s > passer);
    };
    if (W != 0 && rankOf(W) >= 4) {
        int bonus = 6 * rankOf(W);
        for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK})
            if (rookBehind(slot, W, true)) sums.base += bonus;
        for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK})
            if (rookBehind(slot, W, true)) sums.base -= bonus;
    }
    if (B != 0 && rankOf(B) <= 3) {
        int bonus = 6 * (7 - rankOf(B));
        for (int slot : {WHITE_A_ROOK, WHITE_H_ROOK})
            if (rookBehind(slot, B, false)) sums.base += bonus;
        for (int slot : {BLACK_A_ROOK, BLACK_H_ROOK})
            if (rookBehind(slot, B, false)) sums.base -= bonus;
    }

    // A passer that a lone knight cannot catch while the king is outside its square.
    if (W != 0 && node.pieceCount[BLACK] == 1) {
        int knight = present(b, BLACK_G_KNIGHT) ? squareOf(b, BLACK_G_KNIGHT) : squareOf(b, BLACK_B_KNIGHT);
        int r = rankOf(W), t = blackToMove;
        bool outside = rankOf(bk) < r - t || std::abs(fileOf(bk) - fileOf(W)) > 7 - r + t;
        if (knight >= 0 && outside && 2 * (7 - r) < kingDistance(56 + fileOf(W), knight)) sums.pawns += 600 * r;
    }
    if (B != 0 && node.pieceCount[WHITE] == 1) {
        int knight = present(b, WHITE_G_KNIGHT) ? squareOf(b, WHITE_G_KNIGHT) : squareOf(b, WHITE_B_KNIGHT);
        int r = rankOf(B), u = r + (blackToMove ? 0 : 1);
        bool outside = rankOf(wk) > u || std::abs(fileOf(wk) - fileOf(B)) > u;
        if (knight >= 0 && outside && 2 * r < kingDistance(fileOf(B), knight)) sums.pawns -= 600 * (7 - r);
    }

    for (int slot : {WHITE_B_KNIGHT, WHITE_G_KNIGHT})
        if (present(b, slot)) sums.pattern -= 40;
    for (int slot : {BLACK_B_KNIGHT, BLACK_G_KNIGHT})
        if (present(b, slot)) sums.pattern += 40;

    if (present(b, WHITE_C_BISHOP) && present(b, WHITE_F_BISHOP)) sums.pattern += 75;
    if (present(b, BLACK_C_BISHOP) && present(b, BLACK_F_BISHOP)) sums.pattern -= 75;
}

int finishEvaluation(const EvaluationSums &sums, int stage, int blackToMove) {
    int total = sums.base + (5 * (sums.pawns + sums.mobility + sums.pattern + sums.placement)) / 4;
    if (stage == 5) return blackToMove ? -total : total;
    // Coarse steps keep small differences from steering the search; a tiny positive total is 1
    // for either side, so that a balanced position never reads as an exact 0.
    if (total >= 0 && total <= 7) return 1;
    total &= std::abs(total) <= 1600 ? ~7 : ~15;
    return blackToMove ? -total : total;
}

int evaluate(const EvaluationState &state, int blackToMove, NodeState &node) {
    const SearchBoard &b = state.board;
    reference::classifyStage(node);
    const int stage = node.gameStage;
    EvaluationSums sums{node.materialBalance, node.placementScore, 0, 0, 0};

    if (stage <= 2) {
        sums.pattern += reference::developmentPatterns(b, node);
        sums.pattern += reference::castlingState(node);
    }
    if (stage <= 1) reference::addEarlySorties(b, node, sums);
    if (stage <= 2) sums.pattern += reference::queensAgainstKings(b, node);
    if (stage <= 3) {
        sums.pattern += reference::trappedPieces(b, node);
        reference::addOpenFiles(b, node, sums);
    }
    if (stage <= 2) sums.pattern += reference::kingShelterAndAttack(b, node);
    if (stage >= 1 && stage <= 3) reference::addConnectedRooks(b, sums);
    if (stage >= 2 && stage <= 3) {
        reference::addSeventhRank(b, sums);
        sums.pattern += reference::trappedRooks(b, node);
    }

    int whitePasser = 0, blackPasser = 0;
    if (stage <= 4) sums.pawns = reference::evaluatePawns(b, node, blackToMove, whitePasser, blackPasser);
    const int pawnScore = sums.pawns;
    if (stage >= 3 && stage <= 4) reference::addPasserProximity(b, whitePasser, blackPasser, sums);
    reference::addTradeBonus(state.tables, node, pawnScore, sums);
    if (stage <= 3) reference::addBlockedPasser(b, whitePasser, blackPasser, sums);

    if (stage <= 2) {
        sums.mobility = reference::evaluateMobility(b);
        sums.pawns += sums.pawns / 4;
        sums.placement += sums.placement / 4;
    } else if (stage == 3) {
        reference::addEndgameTerms(b, node, blackToMove, whitePasser, blackPasser, sums);
        sums.pawns += sums.pawns / 4;
    } else if (stage == 4) {
        sums.pawns += sums.pawns / 4;
    } else {
        sums.base = evaluatePawnlessEnding(b, state.tables.whiteDrawScore, node);
        sums.placement = sums.pawns = sums.mobility = sums.pattern = 0;
    }
    return reference::finishEvaluation(sums, stage, blackToMove);
}

}  // namespace reference
