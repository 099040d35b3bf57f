#include "board/move_generator.h"

#include <bit>

#include "board/castling_rights.h"
#include "board/castling_rooks.h"
#include "board/move_tables.h"

namespace {

constexpr int pawnKind(int side) { return side == WHITE ? WHITE_PAWN : BLACK_PAWN; }

template <int Side>
constexpr bool ownsSlot(int slot) {
    // EMPTY is 32, which fails both slot tests, so an empty square belongs to neither side and
    // callers need no separate check.
    if constexpr (Side == WHITE)
        return isWhiteSlot(slot);
    else
        return isBlackSlot(slot);
}

// Every square strictly between from and to, stepping by d, is empty.
inline bool pathClear(const Position &p, int from, int to, int d) {
    // d must be the DirectionTable step joining the two squares; with another step the walk could
    // miss the target and leave the board. For neighbouring squares the loop body never runs.
    for (int square = from + d; square != to; square += d)
        if (p.board[square] != EMPTY) return false;
    return true;
}

template <int Attacker>
bool attackedBy(const Position &p, int target) {
    for (int slot = kingSlotOf(Attacker); slot < kingSlotOf(Attacker) + SIDE_SLOTS; ++slot) {
        int from = p.pieceSquare[slot];
        if (from < 0) continue;
        int d = DirectionTable[from][target];
        if (d == 0) continue;
        int kind = p.pieceKind[slot];
        switch (StepKind[d < 0 ? -d : d]) {
            case STEP_ORTHOGONAL:
                if (kind == QUEEN || kind == ROOK) {
                    if (pathClear(p, from, target, d)) return true;
                } else if (kind == KING && from + d == target) {
                    return true;
                }
                break;
            case STEP_DIAGONAL:
                if (kind == QUEEN || kind == BISHOP) {
                    if (pathClear(p, from, target, d)) return true;
                } else if (from + d == target) {
                    if (kind == KING || (kind == WHITE_PAWN && d > 0) || (kind == BLACK_PAWN && d < 0)) return true;
                }
                break;
            case STEP_KNIGHT:
                if (kind == KNIGHT) return true;
                break;
            default:
                break;
        }
    }
    return false;
}

// Takes the enemy's slot off the board and keeps the counts, material and castling rights right.
template <int Mover>
inline void removeCaptured(Position &p, int captured) {
    constexpr int Enemy = 1 - Mover;
    int value = p.pieceValue[captured];
    p.pieceSquare[captured] = -1;
    p.materialBalance += Enemy == WHITE ? -value : value;
    int kind = p.pieceKind[captured];
    if (kind == WHITE_PAWN || kind == BLACK_PAWN) {
        --p.pawnCount[Enemy];
    } else {
        --p.pieceCount[Enemy];
        p.nonPawnMaterial[Enemy] -= value;
    }
    castlingPieceTaken<Enemy>(p, captured);
}

// Plays a castling of Mover: king and rook leave their squares before either lands, since in
// Chess960 each may land where the other stood. False when the king stands on, crosses or reaches
// an attacked square before the move (where the rook has not yet moved to shield one, as a Chess960
// rook landing between an attacker and the king would), or stands attacked after it (where the rook
// no longer shields its target).
template <int Mover>
bool applyCastling(Position &p, Move move) {
    constexpr int Enemy = 1 - Mover;
    constexpr int King = kingSlotOf(Mover);
    const int wing = castlingWingOf(move);
    const int rook = wingRookSlot(Mover, wing);
    const int kingFrom = p.pieceSquare[King], rookFrom = p.pieceSquare[rook];
    const int kingTo = castlingKingTarget(Mover, wing), rookTo = castlingRookTarget(Mover, wing);
    for (uint64_t path = castlingKingPath(Mover, wing, kingFrom); path != 0; path &= path - 1)
        if (attackedBy<Enemy>(p, std::countr_zero(path))) return false;
    p.board[kingFrom] = EMPTY;
    p.board[rookFrom] = EMPTY;
    p.board[kingTo] = King;
    p.board[rookTo] = rook;
    p.pieceSquare[King] = kingTo;
    p.pieceSquare[rook] = rookTo;
    markCastled<Mover>(p, wing == KINGSIDE_WING);
    if (attackedBy<Enemy>(p, kingTo)) return false;
    p.lastMove = lastMoveWord(EMPTY, move);
    return true;
}

// Plays a move of Mover on p; false when it leaves Mover's king attacked (p is then garbage).
template <int Mover>
bool applyMove(Position &p, Move move) {
    constexpr int Enemy = 1 - Mover;
    const int from = moveFrom(move), to = moveTo(move), kindBits = moveKind(move);
    if (kindBits == MOVE_CASTLE_KINGSIDE || kindBits == MOVE_CASTLE_QUEENSIDE) return applyCastling<Mover>(p, move);

    const int piece = p.board[from];
    p.board[from] = EMPTY;
    int captured = p.board[to];
    p.board[to] = piece;
    p.pieceSquare[piece] = to;
    if (captured != EMPTY) removeCaptured<Mover>(p, captured);

    switch (kindBits) {
        case MOVE_ORDINARY:
            castlingPieceMoved<Mover>(p, piece);
            break;
        case MOVE_EN_PASSANT: {
            const int behind = Mover == WHITE ? to - 8 : to + 8;
            captured = p.board[behind];
            p.board[behind] = EMPTY;
            removeCaptured<Mover>(p, captured);
            break;
        }
        default: {
            // Promotion: the pawn keeps its slot and takes the kind and the value of the new piece.
            const int newKind = (kindBits >> 12) - 3;
            const int newValue = p.pieceValue[PROMOTION_VALUE_SLOT[newKind]];
            p.nonPawnMaterial[Mover] += newValue;
            --p.pawnCount[Mover];
            ++p.pieceCount[Mover];
            const int gain = newValue - p.pieceValue[piece];
            p.materialBalance += Mover == WHITE ? gain : -gain;
            p.pieceValue[piece] = newValue;
            p.pieceKind[piece] = newKind;
            break;
        }
    }

    if (attackedBy<Enemy>(p, p.pieceSquare[kingSlotOf(Mover)])) return false;
    p.lastMove = lastMoveWord(captured, move);
    return true;
}

bool insufficient(const Position &p) {
    int count[2] = {0, 0}, last[2] = {EMPTY, EMPTY};
    for (int side = 0; side < 2; ++side)
        for (int slot = kingSlotOf(side) + 1; slot < kingSlotOf(side) + SIDE_SLOTS; ++slot)
            if (p.pieceSquare[slot] >= 0) {
                if (++count[side] >= 2) return false;
                last[side] = slot;
            }
    if (count[WHITE] + count[BLACK] == 0) return true;
    auto minor = [&](int slot) { return p.pieceKind[slot] == BISHOP || p.pieceKind[slot] == KNIGHT; };
    if (count[WHITE] + count[BLACK] == 1) return minor(count[WHITE] ? last[WHITE] : last[BLACK]);
    if (p.pieceKind[last[WHITE]] != BISHOP || p.pieceKind[last[BLACK]] != BISHOP) return false;
    auto colour = [&](int slot) {
        int q = p.pieceSquare[slot];
        return (rankOf(q) + fileOf(q)) & 1;
    };
    return colour(last[WHITE]) == colour(last[BLACK]);
}

// Appends to a move list. The bound of MAX_MOVES holds for any 16 pieces a side; the check keeps
// even a malformed position from writing past the list.
struct MoveWriter {
    ScoredMove *list;
    int n = 0;
    void emit(Move m) {
        if (n < MAX_MOVES - 1) list[n++] = {m, 0};
    }
};

// The pseudo-legal pawn and piece moves of Side, slot by slot.
template <int Side>
void listPieceMoves(const Position &p, MoveWriter &out) {
    constexpr int Mover = 1 - Side;
    constexpr int OwnPawn = pawnKind(Side);
    auto enemyOn = [&](int square) { return ownsSlot<Mover>(p.board[square]); };
    for (int slot = kingSlotOf(Side); slot < kingSlotOf(Side) + SIDE_SLOTS; ++slot) {
        const int from = p.pieceSquare[slot];
        if (from < 0) continue;
        const int kind = p.pieceKind[slot];
        if (kind == OwnPawn) {
            for (const PawnStep *e = PawnMoveTable[Side][from]; e->target >= 0;) {
                const int to = e->target;
                if (e->flags & PAWN_ADVANCE) {
                    if (p.board[to] != EMPTY) {
                        e += e->skip;
                        continue;
                    }
                } else if (!enemyOn(to)) {
                    ++e;
                    continue;
                }
                if (e->flags & PAWN_PROMOTES) {
                    out.emit(makeMove(from, to, MOVE_PROMOTE_QUEEN));
                    out.emit(makeMove(from, to, MOVE_PROMOTE_ROOK));
                    out.emit(makeMove(from, to, MOVE_PROMOTE_BISHOP));
                    out.emit(makeMove(from, to, MOVE_PROMOTE_KNIGHT));
                } else {
                    out.emit(makeMove(from, to));
                }
                ++e;
            }
        } else if (kind >= KING && kind <= KNIGHT) {
            for (const PieceStep *e = PieceMoveTable[kind][from]; e->target >= 0;) {
                const int occupant = p.board[e->target];
                if (occupant == EMPTY) {
                    out.emit(makeMove(from, e->target));
                    ++e;
                } else {
                    if (ownsSlot<Mover>(occupant)) out.emit(makeMove(from, e->target));
                    e += e->skip;
                }
            }
        }
    }
}

// En passant exists only right after the opponent's double advance, the move just played.
template <int Side>
void listEnPassant(const Position &p, Move played, MoveWriter &out) {
    constexpr int Mover = 1 - Side;
    constexpr int OwnPawn = pawnKind(Side);
    if (played == NO_MOVE || moveKind(played) != MOVE_ORDINARY) return;
    const int from = moveFrom(played), to = moveTo(played);
    constexpr int StartRank = Mover == WHITE ? 1 : 6;
    constexpr int EndRank = Mover == WHITE ? 3 : 4;
    if (p.pieceKind[p.board[to]] != pawnKind(Mover) || rankOf(from) != StartRank || rankOf(to) != EndRank) return;
    const int target = Side == WHITE ? to + 8 : to - 8;
    auto ownPawnOn = [&](int square) {
        int slot = p.board[square];
        return ownsSlot<Side>(slot) && p.pieceKind[slot] == OwnPawn;
    };
    if (fileOf(to) != 0 && ownPawnOn(to - 1)) out.emit(makeMove(to - 1, target, MOVE_EN_PASSANT));
    if (fileOf(to) != 7 && ownPawnOn(to + 1)) out.emit(makeMove(to + 1, target, MOVE_EN_PASSANT));
}

// Castling with the right still held and the squares it needs empty but for king and rook (a held
// right's king and rook stand on their start squares, on whatever files); the king's passage is
// checked when the move is played.
template <int Side>
void listCastling(const Position &p, MoveWriter &out) {
    const int king = p.pieceSquare[kingSlotOf(Side)];
    const CastlingState states[2] = {p.castleKingside[Side], p.castleQueenside[Side]};
    for (int wing : {KINGSIDE_WING, QUEENSIDE_WING}) {
        if (states[wing] != CASTLING_POSSIBLE) continue;
        const uint64_t needed = castlingEmptySquares(Side, wing, king, p.pieceSquare[wingRookSlot(Side, wing)]);
        bool empty = true;
        for (uint64_t squares = needed; squares != 0 && empty; squares &= squares - 1)
            empty = p.board[std::countr_zero(squares)] == EMPTY;
        if (empty) out.emit(castlingMove(Side, wing, king));
    }
}

// Tries every listed move of Side and marks those that leave its king attacked; true if any
// move is legal.
template <int Side>
bool markIllegalMoves(const Position &p, ScoredMove *list, int n) {
    bool anyLegal = false;
    for (int i = 0; i < n; ++i) {
        Position trial = p;
        if (applyMove<Side>(trial, list[i].move))
            anyLegal = true;
        else
            list[i].move = markedIllegal(list[i].move);
    }
    return anyLegal;
}

// The game's state for Side to move: the played move while it goes on, else how it ended.
template <int Side>
int statusOf(const Position &p, bool anyLegal, Move played) {
    constexpr int Mover = 1 - Side;
    if (anyLegal) return insufficient(p) ? INSUFFICIENT_MATERIAL : played.code();
    return attackedBy<Mover>(p, p.pieceSquare[kingSlotOf(Side)]) ? MATED : STALEMATE;
}

// Plays the Mover's move (if any), then lists the moves of Side = the opponent of Mover.
template <int Side>
int makeAndGenerate(ScoredMove *list, Move move, Position &position) {
    constexpr int Mover = 1 - Side;
    Position p = position;
    if (move != NO_MOVE) {
        if (!applyMove<Mover>(p, move)) return markedIllegal(move).code();
    } else if (attackedBy<Side>(p, p.pieceSquare[kingSlotOf(Mover)])) {
        return ILLEGAL_MOVE;
    }
    if (list == nullptr) return move.code();

    MoveWriter out{list};
    listPieceMoves<Side>(p, out);
    listEnPassant<Side>(p, move, out);
    listCastling<Side>(p, out);
    list[out.n] = {};

    const bool anyLegal = markIllegalMoves<Side>(p, list, out.n);
    position = p;
    return statusOf<Side>(p, anyLegal, move);
}

}  // namespace

int makeAndGenerateWhite(ScoredMove *list, Move move, Position &position) {
    return makeAndGenerate<WHITE>(list, move, position);
}

int makeAndGenerateBlack(ScoredMove *list, Move move, Position &position) {
    return makeAndGenerate<BLACK>(list, move, position);
}

bool playRulesMove(int mover, Move move, Position &position) {
    return mover == WHITE ? applyMove<WHITE>(position, move) : applyMove<BLACK>(position, move);
}

int squareAttacked(const Position &position, int square, int bySide) {
    return bySide == WHITE ? attackedBy<WHITE>(position, square) : attackedBy<BLACK>(position, square);
}

int insufficientMaterial(const Position &position) { return insufficient(position); }
