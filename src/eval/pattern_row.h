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
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "board/move_tables.h"
#include "board/position.h"
#include "eval/search_board.h"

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
// alternative becomes one comparison on the search board (a bit of a square set for the kind tests),
// as if the rows were written out by hand.
namespace pattern_match {

template <PatternAtom A>
inline bool atomHolds(const SearchBoard &b) {
    bool holds;
    if constexpr (A.test < TEST_WHITE_KIND_ON) {
        holds = b.pieceSquare[A.test - TEST_SLOT_ON] == A.square;
    } else if constexpr (A.test < TEST_BLACK_KIND_ON) {
        constexpr int kind = A.test - TEST_WHITE_KIND_ON;
        // The pawn kinds are of one colour each; the other kinds need the side's set.
        if constexpr (kind == WHITE_PAWN)
            holds = (b.kindSquares[kind] >> A.square) & 1;
        else
            holds = ((b.kindSquares[kind] & b.sideSquares[0]) >> A.square) & 1;
    } else if constexpr (A.test < TEST_WHITE_KING_NEAR) {
        constexpr int kind = A.test - TEST_BLACK_KIND_ON;
        if constexpr (kind == BLACK_PAWN)
            holds = (b.kindSquares[kind] >> A.square) & 1;
        else
            holds = ((b.kindSquares[kind] & b.sideSquares[1]) >> A.square) & 1;
    } else if constexpr (A.test == TEST_WHITE_KING_NEAR) {
        holds = KingDistance[b.pieceSquare[WHITE_KING_SLOT]][A.square] == 1;
    } else if constexpr (A.test == TEST_BLACK_KING_NEAR) {
        holds = KingDistance[b.pieceSquare[BLACK_KING_SLOT]][A.square] == 1;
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

// The side a row speaks of: the colour of the piece its first condition names first.
constexpr int rowSide(const PatternRow &row) {
    const PatternAtom &a = row.conditions[0].alternatives[0];
    if (a.test < TEST_WHITE_KIND_ON) return sideOfSlot(a.test - TEST_SLOT_ON);
    if (a.test < TEST_BLACK_KIND_ON) return 0;
    if (a.test < TEST_WHITE_KING_NEAR) return 1;
    if (a.test == TEST_WHITE_KING_NEAR) return 0;
    if (a.test == TEST_BLACK_KING_NEAR) return 1;
    return sideOfSlot(a.test - TEST_SLOT_PRESENT);
}

// Side -1 sums every row; 0 or 1 only the rows of that side.
template <const auto &Rows, int Side, size_t... I>
inline int sumRows(const SearchBoard &b, const int32_t *weights, std::index_sequence<I...>) {
    auto one = [&]<size_t J>() {
        if constexpr (Side >= 0 && rowSide(Rows[J]) != Side)
            return 0;
        else
            return rowHolds<Rows[J]>(b, std::make_index_sequence<Rows[J].count>{}) ? weights[J] : 0;
    };
    return (one.template operator()<I>() + ...);
}

}  // namespace pattern_match

// A table's guard: every row's first condition asks for given pieces (of a colour and kind, or of a
// slot) on given squares, so when none of those stands on its square no row can hold. Tables whose
// first conditions ask anything else get no guard.
namespace pattern_match {

struct RowGuard {
    bool usable;
    uint64_t kindSquares[2][7];  // [colour][kind]
    uint64_t slotSquares[32];
};

template <const auto &Rows>
consteval RowGuard guardOf() {
    RowGuard g{};
    g.usable = true;
    for (const PatternRow &row : Rows) {
        if (row.count == 0) g.usable = false;
        const PatternCondition &first = row.conditions[0];
        for (int i = 0; i < first.count; ++i) {
            const PatternAtom &a = first.alternatives[i];
            const uint64_t bit = uint64_t{1} << a.square;
            if (a.negated)
                g.usable = false;
            else if (a.test < TEST_WHITE_KIND_ON)
                g.slotSquares[a.test - TEST_SLOT_ON] |= bit;
            else if (a.test < TEST_BLACK_KIND_ON)
                g.kindSquares[0][a.test - TEST_WHITE_KIND_ON] |= bit;
            else if (a.test < TEST_WHITE_KING_NEAR)
                g.kindSquares[1][a.test - TEST_BLACK_KIND_ON] |= bit;
            else
                g.usable = false;
        }
    }
    return g;
}

template <const RowGuard &G, size_t... I>
inline bool guardedPiecesStand(const SearchBoard &b, std::index_sequence<I...>) {
    // I runs over 14 colour-and-kind pairs, then 32 slots; pairs and slots without squares drop out.
    auto one = [&]<size_t J>() {
        if constexpr (J < 14) {
            constexpr int colour = J / 7, kind = J % 7;
            if constexpr (G.kindSquares[colour][kind] == 0)
                return false;
            else
                return (b.kindSquares[kind] & b.sideSquares[colour] & G.kindSquares[colour][kind]) != 0;
        } else {
            constexpr int slot = J - 14;
            if constexpr (G.slotSquares[slot] == 0)
                return false;
            else
                // An absent slot (-1) reads as h8: at worst the rows are then matched in vain.
                return ((G.slotSquares[slot] >> (b.pieceSquare[slot] & 63)) & 1) != 0;
        }
    };
    return (one.template operator()<I>() || ...);
}

template <const auto &Rows>
inline constexpr RowGuard guardFor = guardOf<Rows>();

}  // namespace pattern_match

// The sum of the weights of the rows of a constant table that hold on the board: weights[i] is row
// i's weight (the row's own is the built-in one). Side 0 or 1 sums only the rows of that side.
template <const auto &Rows, int Side = -1>
inline int sumPatternRows(const SearchBoard &b, const int32_t *weights) {
    if constexpr (pattern_match::guardFor<Rows>.usable) {
        if (!pattern_match::guardedPiecesStand<pattern_match::guardFor<Rows>>(b, std::make_index_sequence<14 + 32>{}))
            return 0;
    }
    return pattern_match::sumRows<Rows, Side>(b, weights, std::make_index_sequence<std::size(Rows)>{});
}

// Whether a weights entry holds exactly the weights written in a table's rows.
template <const auto &Rows, size_t N>
consteval bool rowWeightsAre(const int32_t (&weights)[N]) {
    if (N != std::size(Rows)) return false;
    for (size_t i = 0; i < N; ++i)
        if (Rows[i].weight != weights[i]) return false;
    return true;
}
