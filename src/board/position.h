// The position record, piece slots, the move code and the hash keys shared by every subsystem.
#pragma once

#include <compare>
#include <cstdint>
#include <type_traits>

// Squares: a1 = 0, h1 = 7, a8 = 56.
inline constexpr int fileOf(int square) { return square & 7; }
inline constexpr int rankOf(int square) { return square >> 3; }

// Piece slots: 0-15 White, 16-31 Black; slots 0 and 16 are the kings.
inline constexpr int EMPTY = 32;
inline constexpr int WHITE = 0;
inline constexpr int BLACK = 1;

inline constexpr int WHITE_KING_SLOT = 0;
inline constexpr int BLACK_KING_SLOT = 16;

// A side's slots from its king's on: the queen, the rooks that start on the a and h files, the
// bishops of c and f, the knights of b and g, then the pawns from the a file on, whose slots also
// take the promoted and the extra pieces.
enum SlotOffset : int {
    QUEEN_OFFSET = 1,
    A_ROOK_OFFSET = 2,
    H_ROOK_OFFSET = 3,
    C_BISHOP_OFFSET = 4,
    F_BISHOP_OFFSET = 5,
    B_KNIGHT_OFFSET = 6,
    G_KNIGHT_OFFSET = 7,
    FIRST_PAWN_OFFSET = 8,
};
inline constexpr int SIDE_SLOTS = 16;
inline constexpr int kingSlotOf(int side) { return side == WHITE ? WHITE_KING_SLOT : BLACK_KING_SLOT; }
inline constexpr int slotOf(int side, SlotOffset offset) { return kingSlotOf(side) + offset; }

inline constexpr int WHITE_QUEEN = slotOf(WHITE, QUEEN_OFFSET), WHITE_A_ROOK = slotOf(WHITE, A_ROOK_OFFSET),
                     WHITE_H_ROOK = slotOf(WHITE, H_ROOK_OFFSET), WHITE_C_BISHOP = slotOf(WHITE, C_BISHOP_OFFSET),
                     WHITE_F_BISHOP = slotOf(WHITE, F_BISHOP_OFFSET), WHITE_B_KNIGHT = slotOf(WHITE, B_KNIGHT_OFFSET),
                     WHITE_G_KNIGHT = slotOf(WHITE, G_KNIGHT_OFFSET);
inline constexpr int BLACK_QUEEN = slotOf(BLACK, QUEEN_OFFSET), BLACK_A_ROOK = slotOf(BLACK, A_ROOK_OFFSET),
                     BLACK_H_ROOK = slotOf(BLACK, H_ROOK_OFFSET), BLACK_C_BISHOP = slotOf(BLACK, C_BISHOP_OFFSET),
                     BLACK_F_BISHOP = slotOf(BLACK, F_BISHOP_OFFSET), BLACK_B_KNIGHT = slotOf(BLACK, B_KNIGHT_OFFSET),
                     BLACK_G_KNIGHT = slotOf(BLACK, G_KNIGHT_OFFSET);

inline constexpr bool isWhiteSlot(int slot) { return slot < 16; }
inline constexpr bool isBlackSlot(int slot) { return (slot & 0x30) == 0x10; }
// The side of a slot on the board (not EMPTY).
inline constexpr int sideOfSlot(int slot) { return isWhiteSlot(slot) ? WHITE : BLACK; }

// Piece kinds.
inline constexpr int KING = 0;
inline constexpr int QUEEN = 1;
inline constexpr int ROOK = 2;
inline constexpr int BISHOP = 3;
inline constexpr int KNIGHT = 4;
inline constexpr int WHITE_PAWN = 5;
inline constexpr int BLACK_PAWN = 6;

inline constexpr const char *PIECE_LETTERS = "KQRBNPP";

// A pawn promoted to a kind takes the value of the kind's first white slot (indexed by kind, QUEEN
// to KNIGHT): the slots hold the values the position was set up or prepared with.
inline constexpr int PROMOTION_VALUE_SLOT[5] = {WHITE_KING_SLOT, WHITE_QUEEN, WHITE_A_ROOK, WHITE_C_BISHOP,
                                                WHITE_B_KNIGHT};

inline constexpr int KING_VALUE = 4800;
inline constexpr int QUEEN_VALUE = 4400;
inline constexpr int ROOK_VALUE = 2200;
inline constexpr int BISHOP_VALUE = 1440;
inline constexpr int KNIGHT_VALUE = 1440;
inline constexpr int PAWN_VALUE = 400;

// Kind and square of each slot in the initial position.
extern const int InitialKind[32];
extern const int InitialSquare[32];
extern const int KindValue[7];

// Where a side stands on one wing's castling (the castleKingside / castleQueenside words).
enum CastlingState : int32_t { CASTLING_LOST = -1, CASTLING_POSSIBLE = 0, CASTLED = 1 };

// Where the pieces stand: each slot's square (-1 off the board), each square's slot (EMPTY if none),
// each slot's kind and value; index EMPTY of the last two holds -1 and 0. The search's board keeps
// the same arrays beside its square sets.
struct PieceArrays {
    int32_t pieceSquare[32];
    int32_t board[64];
    int32_t pieceKind[33];
    int32_t pieceValue[33];
};

// The fields of a position that change from move to move besides the pieces: each search node copies
// its parent's and updates the copy for its own move, so the parent never needs restoring.
struct NodeState {
    CastlingState castleKingside[2];
    CastlingState castleQueenside[2];
    int32_t pieceCount[2];
    int32_t pawnCount[2];
    uint32_t hashKey[2];  // the index word, then the check word
    uint32_t pawnKey[2];
    int32_t gameStage;
    int32_t materialBalance;
    int32_t placementScore;
    int32_t searchPly;
    int32_t lastMove;
    int32_t halfmoveClock;
    int32_t pawnFiles[2];
    int32_t nonPawnMaterial[2];
};
static_assert(sizeof(NodeState) == 88, "the node state is 22 words");

// The position record: the pieces and the node state.
struct Position : PieceArrays, NodeState {};
static_assert(sizeof(Position) == 736, "the position record is 184 words");

// The node state of a position: its changing fields.
inline NodeState nodeStateOf(const Position &position) { return position; }

// Move code: bits 0-5 from, 6-11 to, 12-14 kind; bit 15 marks an illegal list entry.
inline constexpr int MOVE_ORDINARY = 0x0000;
inline constexpr int MOVE_CASTLE_KINGSIDE = 0x1000;
inline constexpr int MOVE_CASTLE_QUEENSIDE = 0x2000;
inline constexpr int MOVE_EN_PASSANT = 0x3000;
inline constexpr int MOVE_PROMOTE_QUEEN = 0x4000;
inline constexpr int MOVE_PROMOTE_ROOK = 0x5000;
inline constexpr int MOVE_PROMOTE_BISHOP = 0x6000;
inline constexpr int MOVE_PROMOTE_KNIGHT = 0x7000;
inline constexpr int MOVE_KIND_MASK = 0x7000;
// Bit 15 marks a list entry whose move leaves the mover's king attacked, and is the rules' answer,
// or'ed with the move's code, to such a move played.
inline constexpr int ILLEGAL_MOVE = 0x8000;

// A move: its 16-bit code, made and read only through the named constructor and accessors, so that
// neither a number nor a scored list entry passes for a move. Trivial like the word it wraps: the
// tables holding moves are cleared and copied as bytes, and Move{} is NO_MOVE.
class Move {
public:
    Move() = default;
    explicit constexpr Move(int code) : code_(static_cast<uint16_t>(code)) {}
    constexpr int code() const { return code_; }
    friend constexpr auto operator<=>(Move, Move) = default;

private:
    uint16_t code_;
};
static_assert(sizeof(Move) == 2 && std::is_trivial_v<Move>, "a move is its 16-bit code");

// Code 0 (a1 to a1) is no move: the end of a list, an empty slot of the tables, no move played.
inline constexpr Move NO_MOVE{};

inline constexpr Move makeMove(int from, int to, int kind = 0) { return Move(from | (to << 6) | kind); }

inline constexpr Move WHITE_CASTLE_KINGSIDE = makeMove(4, 6, MOVE_CASTLE_KINGSIDE);
inline constexpr Move WHITE_CASTLE_QUEENSIDE = makeMove(4, 2, MOVE_CASTLE_QUEENSIDE);
inline constexpr Move BLACK_CASTLE_KINGSIDE = makeMove(60, 62, MOVE_CASTLE_KINGSIDE);
inline constexpr Move BLACK_CASTLE_QUEENSIDE = makeMove(60, 58, MOVE_CASTLE_QUEENSIDE);
static_assert(WHITE_CASTLE_KINGSIDE.code() == 0x1184 && BLACK_CASTLE_QUEENSIDE.code() == 0x2EBC);

inline constexpr int moveFrom(Move move) { return move.code() & 63; }
inline constexpr int moveTo(Move move) { return (move.code() >> 6) & 63; }
inline constexpr int moveKind(Move move) { return move.code() & MOVE_KIND_MASK; }
inline constexpr bool isPromotion(Move move) { return (move.code() & 0x4000) != 0; }
// From and to squares alone: a list entry matches a typed move on them whatever its kind bits.
inline constexpr int moveSquares(Move move) { return move.code() & 0xFFF; }
inline constexpr bool sameSquares(Move a, Move b) { return moveSquares(a) == moveSquares(b); }
inline constexpr bool isMarkedIllegal(Move move) { return (move.code() & ILLEGAL_MOVE) != 0; }
inline constexpr Move markedIllegal(Move move) { return Move(move.code() | ILLEGAL_MOVE); }
// The move without the illegal mark.
inline constexpr Move unmarkedMove(Move move) { return Move(move.code() & ~ILLEGAL_MOVE); }

// A move list entry: the move (with its illegal mark) and its ordering score. The pickers sort on
// the score's bits read unsigned, which on a little-endian machine are the high half of the entry
// read as one 32-bit word.
struct ScoredMove {
    Move move;
    int16_t score;
    // Made only whole, from a move and a score: neither a bare move nor a number becomes an entry,
    // not even by the brace elision an aggregate would allow in a list of entries.
    ScoredMove() = default;
    constexpr ScoredMove(Move entryMove, int entryScore) : move(entryMove), score(static_cast<int16_t>(entryScore)) {}
    friend constexpr bool operator==(ScoredMove, ScoredMove) = default;
};
static_assert(sizeof(ScoredMove) == 4 && std::is_trivial_v<ScoredMove>, "a list entry is one 32-bit word");

inline constexpr bool isListEnd(ScoredMove entry) { return entry.move == NO_MOVE; }
inline constexpr bool isMarkedIllegal(ScoredMove entry) { return isMarkedIllegal(entry.move); }
inline constexpr Move unmarkedMove(ScoredMove entry) { return unmarkedMove(entry.move); }
inline constexpr uint32_t orderKey(ScoredMove entry) { return static_cast<uint16_t>(entry.score); }

// The last move word of a position: the slot the move captured (EMPTY if none) in the high half,
// the move in the low.
inline constexpr int32_t lastMoveWord(int captured, Move move) {
    return static_cast<int32_t>((static_cast<uint32_t>(captured) << 16) | static_cast<uint32_t>(move.code()));
}
inline constexpr int capturedBy(int32_t lastMove) { return static_cast<int>(static_cast<uint32_t>(lastMove) >> 16); }

// Room for every move any position can produce: at most 15 pieces besides the king, a queen
// reaching 27 squares, a pawn 12 promotion moves, plus king moves, castling and en passant.
inline constexpr int MAX_MOVES = 448;
using MoveList = ScoredMove[MAX_MOVES];

// Hash key tables, filled once by fillKeyTables.
extern uint32_t KeyTableA[1024];
extern uint32_t KeyTableB[1024];

inline constexpr int keyIndex(int kind, int slot, int square) { return kind * 64 + (slot >= 16 ? 0x200 : 0) + square; }
inline constexpr int WHITE_CASTLE_KEY_BASE = 0x1C0;
inline constexpr int BLACK_CASTLE_KEY_BASE = 0x3C0;
// Free words of the kind-7 rows: the game's repetition record folds an available en-passant
// capture into its key with the word of the capture's file.
inline constexpr int EN_PASSANT_KEY_BASE = 0x1C8;

// Castling index of a side: base + 2 x (king-side right held) + (queen-side right held).
inline constexpr int castleKeyIndex(const CastlingState kingside[2], const CastlingState queenside[2], int side) {
    return (side == WHITE ? WHITE_CASTLE_KEY_BASE : BLACK_CASTLE_KEY_BASE) + 2 * (kingside[side] == CASTLING_POSSIBLE) +
           (queenside[side] == CASTLING_POSSIBLE);
}
inline constexpr int castleKeyIndex(const NodeState &state, int side) {
    return castleKeyIndex(state.castleKingside, state.castleQueenside, side);
}

void fillKeyTables();
void computeKeys(Position &position);

int listContains(const ScoredMove *list, Move move);
// Puts the entry first in the list in place of the one with its move, which the first entry
// replaces; a move not in the list changes nothing. A bare move goes first unscored.
void moveToFront(ScoredMove *list, ScoredMove word);
inline void moveToFront(ScoredMove *list, Move move) { moveToFront(list, ScoredMove{move, 0}); }
