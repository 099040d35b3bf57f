#include "board/game.h"

#include <cstring>
#include <initializer_list>

#include "board/castling_rights.h"
#include "board/draw_rules.h"
#include "board/move_generator.h"
#include "board/move_tables.h"

namespace {

// Granted afresh by a new game, a set-up, and a take-back that leaves at most 20 moves played.
constexpr int BOOK_MISSES = 10;

// Keeps a buffer of the starting capacity but replaces a grown one, so the memory of a long game
// is given back when the next begins.
void resetHistory(Game &g) {
    if (g.history == nullptr || g.historyCapacity != HISTORY_START_CAPACITY) {
        delete[] g.history;
        g.history = new HistoryEntry[HISTORY_START_CAPACITY];
        g.historyCapacity = HISTORY_START_CAPACITY;
    }
    g.historyLast = -1;
}

// Needed once currentPly equals the capacity: the move with index 260 turns 260 entries into 300.
// Pointers and references into the old array end here.
void growHistory(Game &g) {
    HistoryEntry *grown = new HistoryEntry[g.historyCapacity + HISTORY_GROWTH];
    std::memcpy(grown, g.history, sizeof(HistoryEntry) * g.historyCapacity);
    delete[] g.history;
    g.history = grown;
    g.historyCapacity += HISTORY_GROWTH;
}

// The twin whose mover is `side` plays that side's move and lists the opponent's replies.
int playFor(int side, ScoredMove *list, Move move, Position &position) {
    return side == WHITE ? makeAndGenerateBlack(list, move, position) : makeAndGenerateWhite(list, move, position);
}

// Lists the moves of the side to move on the game's board; an illegal set-up gets an empty list.
int generateLegalMoves(Game &g) {
    int status = g.sideToMove == WHITE ? makeAndGenerateWhite(g.legalMoves, NO_MOVE, g.workPosition)
                                       : makeAndGenerateBlack(g.legalMoves, NO_MOVE, g.workPosition);
    if (status & ILLEGAL_MOVE) g.legalMoves[0] = {};
    computeKeys(g.workPosition);
    return status;
}

// The square a double step of a pawn of movingKind passed over when an enemy pawn stands beside its
// to square, else 0. The squares beside are the same before and after the move.
int enPassantTarget(const int32_t *board, const int32_t *pieceKind, int movingKind, Move move) {
    const int from = moveFrom(move), to = moveTo(move);
    if (movingKind != WHITE_PAWN && movingKind != BLACK_PAWN) return 0;
    if (from - to != 16 && to - from != 16) return 0;
    const int enemyPawn = movingKind == WHITE_PAWN ? BLACK_PAWN : WHITE_PAWN;
    // The file tests keep the neighbour from wrapping onto another rank. An empty square never
    // matches, because pieceKind[EMPTY] is -1.
    const bool beside = (fileOf(to) != 0 && pieceKind[board[to - 1]] == enemyPawn) ||
                        (fileOf(to) != 7 && pieceKind[board[to + 1]] == enemyPawn);
    // The lower of the two squares plus 8: e2 to e4 (12 to 28) gives 20, e7 to e5 (52 to 36) gives
    // 44.
    return beside ? (from < to ? from : to) + 8 : 0;
}

// File of an en-passant capture the legal list offers, or -1.
int enPassantFileOffered(const ScoredMove *list) {
    for (; !isListEnd(*list); ++list)
        if (!isMarkedIllegal(*list) && moveKind(list->move) == MOVE_EN_PASSANT) return fileOf(moveTo(list->move));
    return -1;
}

// After a take-back the legal list is the one the last move on the board produced, so an en-passant
// capture it allowed is offered again; the same holds for a set-up's own en-passant target.
void regenerateAfterTakeBack(Game &g) {
    g.epSquare = 0;
    if (g.currentPly < 0) {
        generateLegalMoves(g);
        if (g.setupEpSquare != 0) addEnPassantTarget(g, g.setupEpSquare);
        return;
    }
    const Move last = g.history[g.currentPly].move;
    const int from = moveFrom(last), to = moveTo(last);
    const int piece = g.workPosition.board[to];
    const bool doubleStep =
        moveKind(last) == MOVE_ORDINARY && (from - to == 16 || to - from == 16) &&
        (g.workPosition.pieceKind[piece] == WHITE_PAWN || g.workPosition.pieceKind[piece] == BLACK_PAWN);
    if (!doubleStep) {
        generateLegalMoves(g);
        return;
    }
    // Replay the double step from the position before it.
    Position &p = g.workPosition;
    p.board[to] = EMPTY;
    p.board[from] = piece;
    p.pieceSquare[piece] = from;
    const int mover = 1 - g.sideToMove;
    int status = playFor(mover, g.legalMoves, last, p);
    if (status & ILLEGAL_MOVE) {
        // Cannot happen for a move that was played; put the pawn back and keep the list sound anyway.
        p.board[from] = EMPTY;
        p.board[to] = piece;
        p.pieceSquare[piece] = to;
        generateLegalMoves(g);
        return;
    }
    computeKeys(p);
    g.epSquare = enPassantTarget(g.workPosition.board, g.workPosition.pieceKind, g.workPosition.pieceKind[piece], last);
}

// The position a game starts from, or stands in after a take-back, is its first occurrence: it
// begins the repetition record afresh. The work position and the legal list must be current.
void recordFirstPosition(Game &g) {
    if (g.repetitions == nullptr) return;
    recordPosition(g.repetitions->table(), g.sideToMove, 1, g.workPosition, enPassantFileOffered(g.legalMoves));
}

// A new game, a set-up and a take-back leave no result given and no draw to claim.
void clearResult(Game &g) {
    g.resultState = GAME_ON;
    g.claimableDraw = MOVE_OK;
    g.resultClaimed = false;
}

}  // namespace

void constructGame(Game &g) {
    static bool sharedTablesBuilt = false;
    delete[] g.history;
    g.history = nullptr;
    resetHistory(g);
    std::memset(g.legalMoves, 0, sizeof g.legalMoves);
    std::memset(&g.workPosition, 0, sizeof g.workPosition);
    // The move and key tables are shared by all games and built once per process, before the first
    // move list and keys are made below.
    if (!sharedTablesBuilt) {
        buildMoveTables();
        fillKeyTables();
        sharedTablesBuilt = true;
    }
    if (g.repetitions == nullptr) g.repetitions = std::make_unique<RepetitionRecord>();
    newGame(g);
    refreshLegalMoves(g);
}

void destroyGame(Game &g) {
    delete[] g.history;
    g.history = nullptr;
    g.historyCapacity = 0;
    g.historyLast = -1;
    g.repetitions.reset();
}

void newGame(Game &g) {
    Position &p = g.workPosition;
    for (int &slot : p.board) slot = EMPTY;
    for (int slot = 0; slot < 32; ++slot) {
        p.pieceSquare[slot] = InitialSquare[slot];
        p.board[InitialSquare[slot]] = slot;
        p.pieceKind[slot] = InitialKind[slot];
        p.pieceValue[slot] = KindValue[InitialKind[slot]];
    }
    p.pieceKind[EMPTY] = -1;
    p.pieceValue[EMPTY] = 0;
    g.sideToMove = WHITE;
    p.castleKingside[WHITE] = p.castleKingside[BLACK] = CASTLING_POSSIBLE;
    p.castleQueenside[WHITE] = p.castleQueenside[BLACK] = CASTLING_POSSIBLE;
    clearResult(g);
    p.materialBalance = 0;
    p.gameStage = 0;
    p.pieceCount[WHITE] = p.pieceCount[BLACK] = 0;
    p.pawnCount[WHITE] = p.pawnCount[BLACK] = 0;
    p.halfmoveClock = 0;
    g.currentPly = -1;
    g.bookMissAllowance = BOOK_MISSES;
    g.lastMovePlayed = NO_MOVE;
    ++g.gameNumber;
    resetHistory(g);
    g.epSquare = 0;
    g.setupEpSquare = 0;
    // The variant stays as the interface set it; the rooks are the standard game's.
    const bool chess960 = g.castlingRooks.chess960;
    g.castlingRooks = CastlingRooks();
    g.castlingRooks.chess960 = chess960;
    if (g.repetitions != nullptr) recordPosition(g.repetitions->table(), WHITE, 1, g.workPosition);
}

void refreshLegalMoves(Game &g) { generateLegalMoves(g); }

MoveStatus playMove(Game &g, Move move) {
    int index = -1;
    // The move itself first: a Chess960 king's step to its castling square shares the castling's
    // squares. A castling is played only as itself; other moves are known by their squares.
    for (int i = 0; !isListEnd(g.legalMoves[i]) && index < 0; ++i)
        if (g.legalMoves[i].move == move) index = i;
    for (int i = 0; !isListEnd(g.legalMoves[i]) && index < 0 && !isCastling(move); ++i) {
        if (!isMarkedIllegal(g.legalMoves[i]) && sameSquares(g.legalMoves[i].move, move)) {
            index = i;
            break;
        }
    }
    if (index < 0) return MOVE_NOT_LEGAL;
    if (isPromotion(g.legalMoves[index].move)) {
        if (!isPromotion(move)) return MOVE_NEEDS_PROMOTION;
        index = -1;
        for (int i = 0; !isListEnd(g.legalMoves[i]); ++i) {
            if (g.legalMoves[i].move == move) {
                index = i;
                break;
            }
        }
        if (index < 0) return MOVE_NOT_LEGAL;
    }

    const int savedHistoryLast = g.historyLast, savedPly = g.currentPly;
    const Move savedLastMove = g.lastMovePlayed;
    const int savedEpSquare = g.epSquare;
    const Move chosen = g.legalMoves[index].move;
    const int from = moveFrom(chosen), to = moveTo(chosen);
    const int mover = g.sideToMove;

    g.historyLast = g.currentPly;
    ++g.currentPly;
    if (g.currentPly >= g.historyCapacity) growHistory(g);
    int captured = isCastling(chosen) ? EMPTY : g.workPosition.board[to];
    if (moveKind(chosen) == MOVE_EN_PASSANT) captured = g.workPosition.board[mover == WHITE ? to - 8 : to + 8];
    const int castling = (g.workPosition.castleKingside[WHITE] + 1) | (g.workPosition.castleQueenside[WHITE] + 1) << 2 |
                         (g.workPosition.castleKingside[BLACK] + 1) << 4 |
                         (g.workPosition.castleQueenside[BLACK] + 1) << 6;
    g.history[g.currentPly] = {chosen, static_cast<uint16_t>(captured), static_cast<uint16_t>(castling)};
    g.historyLast = g.currentPly;

    g.legalMoves[index] = {chosen, 0};
    g.lastMovePlayed = chosen;

    const int movingKind = g.workPosition.pieceKind[g.workPosition.board[from]];
    const int irreversible =
        movingKind == WHITE_PAWN || movingKind == BLACK_PAWN || captured != EMPTY || moveKind(chosen) != MOVE_ORDINARY;
    g.epSquare = enPassantTarget(g.workPosition.board, g.workPosition.pieceKind, movingKind, chosen);

    const int status = playFor(mover, g.legalMoves, chosen, g.workPosition);
    if (status & ILLEGAL_MOVE) {
        g.historyLast = savedHistoryLast;
        g.currentPly = savedPly;
        g.lastMovePlayed = savedLastMove;
        g.epSquare = savedEpSquare;
        return MOVE_INTERNAL_ERROR;
    }

    g.sideToMove = 1 - mover;
    g.claimableDraw = MOVE_OK;

    // The repetition record keys the position when the game goes on; a game that ends here is keyed
    // as well, as the record of a position set up there is (the skill seed reads the key).
    if (status == MATED || status == STALEMATE || status == INSUFFICIENT_MATERIAL) computeKeys(g.workPosition);
    if (status == MATED) {
        g.resultState = GAME_CHECKMATE;
        return MOVE_CHECKMATE;
    }
    if (status == STALEMATE) {
        g.resultState = GAME_STALEMATE;
        return MOVE_STALEMATE;
    }
    if (status == INSUFFICIENT_MATERIAL) return MOVE_INSUFFICIENT_MATERIAL;

    if (g.repetitions == nullptr) g.repetitions = std::make_unique<RepetitionRecord>();
    const int answer = recordPosition(g.repetitions->table(), g.sideToMove, irreversible, g.workPosition,
                                      enPassantFileOffered(g.legalMoves));
    if (answer == FIFTY_MOVE_PLIES) g.claimableDraw = MOVE_FIFTY_MOVES;
    if (answer == THREEFOLD) g.claimableDraw = MOVE_REPETITION;
    return g.claimableDraw;
}

int takeBack(Game &g) {
    if (g.currentPly < 0) return 1;
    Position &p = g.workPosition;
    const HistoryEntry &entry = g.history[g.currentPly];
    const int from = moveFrom(entry.move), to = moveTo(entry.move), kind = moveKind(entry.move);
    const int mover = 1 - g.sideToMove;

    if (isCastling(entry.move)) {
        // Both leave their squares before either returns: in Chess960 each may stand where the other started.
        const int wing = castlingWingOf(entry.move), rook = wingRookSlot(mover, wing), king = kingSlotOf(mover);
        const int rookFrom = g.castlingRooks.square[mover][wing];
        p.board[castlingKingTarget(mover, wing)] = EMPTY;
        p.board[castlingRookTarget(mover, wing)] = EMPTY;
        p.board[from] = king;
        p.board[rookFrom] = rook;
        p.pieceSquare[king] = from;
        p.pieceSquare[rook] = rookFrom;
    }
    const int piece = isCastling(entry.move) ? EMPTY : p.board[to];
    if (piece != EMPTY) {
        p.board[from] = piece;
        p.pieceSquare[piece] = from;
        p.board[to] = EMPTY;
    }
    if (entry.captured != EMPTY) {
        const int square = kind == MOVE_EN_PASSANT ? (mover == WHITE ? to - 8 : to + 8) : to;
        p.board[square] = entry.captured;
        p.pieceSquare[entry.captured] = square;
    }
    if (isPromotion(entry.move)) {
        p.pieceKind[piece] = mover == WHITE ? WHITE_PAWN : BLACK_PAWN;
    }
    g.sideToMove = mover;
    // Each state was stored plus one in two bits.
    auto stateAt = [&entry](int shift) { return static_cast<CastlingState>((entry.castling >> shift & 3) - 1); };
    p.castleKingside[WHITE] = stateAt(0);
    p.castleQueenside[WHITE] = stateAt(2);
    p.castleKingside[BLACK] = stateAt(4);
    p.castleQueenside[BLACK] = stateAt(6);
    --g.currentPly;

    if (g.repetitions != nullptr) clearRepetitionTable(g.repetitions->table());
    p.halfmoveClock = 0;
    clearResult(g);
    if (g.currentPly < 20) g.bookMissAllowance = BOOK_MISSES;
    regenerateAfterTakeBack(g);
    recordFirstPosition(g);
    g.lastMovePlayed = NO_MOVE;
    return 0;
}

int finishSetup(Game &g, int side) {
    Position &p = g.workPosition;
    int balance = 0;
    for (int slot = 0; slot < 32; ++slot) {
        if (p.pieceSquare[slot] < 0) continue;
        p.board[p.pieceSquare[slot]] = slot;
        balance += isWhiteSlot(slot) ? p.pieceValue[slot] : -p.pieceValue[slot];
    }
    p.pieceKind[EMPTY] = -1;
    p.pieceValue[EMPTY] = 0;
    p.materialBalance = balance;
    p.gameStage = 0;

    clearResult(g);
    g.sideToMove = side;
    p.halfmoveClock = 0;
    g.currentPly = -1;
    g.bookMissAllowance = BOOK_MISSES;
    resetHistory(g);
    g.epSquare = 0;
    g.setupEpSquare = 0;
    // A set-up position starts a game of its own: positions seen before it are not repeated by it.
    if (g.repetitions != nullptr) clearRepetitionTable(g.repetitions->table());

    const int status = generateLegalMoves(g);
    recordCastlingRooks(g.castlingRooks, g.workPosition);
    if (status & ILLEGAL_MOVE) {
        g.resultState = GAME_ILLEGAL_SETUP;
        return ILLEGAL_MOVE;
    }
    recordFirstPosition(g);
    if (status == MATED)
        g.resultState = GAME_CHECKMATE;
    else if (status == STALEMATE)
        g.resultState = GAME_STALEMATE;
    return 0;
}

int addEnPassantTarget(Game &g, int target) {
    if (g.resultState == GAME_ILLEGAL_SETUP || target <= 0 || target >= 64) return 0;
    Position &p = g.workPosition;
    const int side = g.sideToMove;
    // The target lies on the 3rd rank after White's double step (Black to move), the 6th after Black's.
    if (rankOf(target) != (side == BLACK ? 2 : 5)) return 0;
    const int pawnSquare = side == BLACK ? target + 8 : target - 8;
    const int startSquare = side == BLACK ? target - 8 : target + 8;
    const int doubled = p.board[pawnSquare];
    const int enemyPawn = side == BLACK ? WHITE_PAWN : BLACK_PAWN;
    const int ownPawn = side == BLACK ? BLACK_PAWN : WHITE_PAWN;
    if (doubled == EMPTY || (side == BLACK ? !isWhiteSlot(doubled) : !isBlackSlot(doubled))) return 0;
    if (p.pieceKind[doubled] != enemyPawn || p.board[target] != EMPTY || p.board[startSquare] != EMPTY) return 0;

    int n = 0;
    while (!isListEnd(g.legalMoves[n])) ++n;
    int appended = 0, legal = 0;
    for (int beside : {pawnSquare - 1, pawnSquare + 1}) {
        if (fileOf(beside) != fileOf(pawnSquare) - 1 && fileOf(beside) != fileOf(pawnSquare) + 1) continue;
        const int slot = p.board[beside];
        if (slot == EMPTY || (side == WHITE ? !isWhiteSlot(slot) : !isBlackSlot(slot))) continue;
        if (p.pieceKind[slot] != ownPawn) continue;
        const Move capture = makeMove(beside, target, MOVE_EN_PASSANT);
        if (listContains(g.legalMoves, capture) || listContains(g.legalMoves, markedIllegal(capture))) continue;
        if (n >= MAX_MOVES - 1) break;
        const int marked = playFor(side, nullptr, capture, g.workPosition);
        if (!(marked & ILLEGAL_MOVE)) ++legal;
        g.legalMoves[n++] = {Move(marked), 0};
        g.legalMoves[n] = {};
        ++appended;
    }
    if (appended == 0) return 0;
    g.epSquare = target;
    if (g.currentPly < 0) {
        g.setupEpSquare = target;
        recordFirstPosition(g);  // the start position offers the capture
    }
    if (legal > 0 && (g.resultState == GAME_CHECKMATE || g.resultState == GAME_STALEMATE)) g.resultState = GAME_ON;
    return appended;
}

int countLegalMoves(const ScoredMove *list) {
    int count = 0;
    for (; !isListEnd(*list); ++list)
        if (!isMarkedIllegal(*list)) ++count;
    return count;
}
