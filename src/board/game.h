// The game being played: its position record, which every search starts from, history and legal moves.
#pragma once

#include <cstdint>
#include <memory>

#include "board/castling_rooks.h"
#include "board/draw_rules.h"
#include "board/position.h"

struct HistoryEntry {
    Move move;
    uint16_t captured;
    uint16_t castling;
};

// Results of playMove.
enum MoveStatus : int {
    MOVE_INTERNAL_ERROR = -2,
    MOVE_NOT_LEGAL = -1,
    MOVE_OK = 0,
    MOVE_NEEDS_PROMOTION = 1,
    MOVE_CHECKMATE = 2,
    MOVE_STALEMATE = 3,
    MOVE_REPETITION = 4,
    MOVE_FIFTY_MOVES = 5,
    MOVE_INSUFFICIENT_MATERIAL = 6,
    MOVE_RESIGN = 10,
};

// How the game stands for the engine: it thinks and ponders only while the game goes on. Draws do
// not end it here: the game may go on after them.
enum ResultState : int32_t {
    GAME_ON = 0,
    GAME_ILLEGAL_SETUP = 1,  // the side not to move stands in check
    GAME_CHECKMATE = 2,      // the side to move is mated
    GAME_STALEMATE = 3,
};

inline constexpr int HISTORY_START_CAPACITY = 260;
inline constexpr int HISTORY_GROWTH = 40;

struct Game {
    HistoryEntry *history = nullptr;
    int historyCapacity = 0;
    int historyLast = -1;
    int currentPly = -1;
    int epSquare = 0;
    int sideToMove = WHITE;
    MoveList legalMoves;
    // The position the game stands in, which every search starts from; the rules play the game's
    // moves on it.
    Position workPosition;
    ResultState resultState = GAME_ON;
    // The draw the position the game stands in can be claimed by: MOVE_REPETITION or MOVE_FIFTY_MOVES
    // as the move that reached it answered, else MOVE_OK.
    MoveStatus claimableDraw = MOVE_OK;
    // The front end has given the game's result (a draw claimed); the game is over for the engine
    // until a new game, a set-up or a take-back, which clear it.
    bool resultClaimed = false;
    // The move that led to the position, NO_MOVE after a take-back or a new game.
    Move lastMovePlayed{};
    // Counts the games the record has begun: what is kept about a game outside it (the engine's
    // expected reply, its resign count) belongs to the game whose number it took.
    uint32_t gameNumber = 0;
    // En-passant target a set-up position started with (0 if none): a take-back to the start offers
    // the capture again.
    int setupEpSquare = 0;
    // The positions since the last irreversible move, for threefold repetition and fifty moves;
    // made by constructGame.
    std::unique_ptr<RepetitionRecord> repetitions;
    // Book misses still allowed before the book is no longer asked (the opening book owns its use);
    // a new game, a set-up and a take-back into the opening give them back.
    int32_t bookMissAllowance = 10;
    // Where the castling rooks started (from the set-up on) and whether the game is Chess960.
    CastlingRooks castlingRooks;
};

// Every game record is constructed (constructGame) before use and destroyed (destroyGame) after;
// the first construction also builds the tables every game shares.
void constructGame(Game &g);
void destroyGame(Game &g);
void newGame(Game &g);
void refreshLegalMoves(Game &g);
MoveStatus playMove(Game &g, Move move);
int takeBack(Game &g);
int finishSetup(Game &g, int side);

// For a set-up position whose last move was a double step onto the square beyond target (3rd rank:
// White moved, 6th rank: Black moved): appends the en-passant captures of the side to move's pawns
// beside that pawn to legalMoves, marked like every entry, and sets epSquare when one exists. Returns
// the number of captures appended.
int addEnPassantTarget(Game &g, int target);

// Number of unmarked (legal) entries before the terminator of a move list.
int countLegalMoves(const ScoredMove *list);

// A game record for a scope: constructed with the holder and destroyed with it, whichever way the
// scope is left.
struct ScopedGame {
    ScopedGame() { constructGame(game); }
    ~ScopedGame() { destroyGame(game); }
    ScopedGame(const ScopedGame &) = delete;
    ScopedGame &operator=(const ScopedGame &) = delete;

    Game game;
};
