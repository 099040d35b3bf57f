// The referee of one game: the board library's game record decides every move's legality and every
// end by the rules; it also writes the positions (FEN) and moves (SAN) the engines and the PGN see.
#pragma once

#include <string>
#include <vector>

#include "board/game.h"

enum class GameResult { NONE, WHITE_WINS, BLACK_WINS, DRAW };

// "1-0", "0-1", "1/2-1/2", "*".
const char *resultText(GameResult result);
GameResult winFor(int side);

inline const std::string START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class Arbiter {
public:
    Arbiter() = default;
    Arbiter(const Arbiter &) = delete;
    Arbiter &operator=(const Arbiter &) = delete;

    // Chess960's rules of notation from the next set-up on: FEN castling fields by rook file, castling
    // in coordinates as the king taking its own rook.
    void setChess960(bool chess960) { g().castlingRooks.chess960 = chess960; }
    bool chess960() const { return g().castlingRooks.chess960; }
    // A new game from the position; false when the FEN is refused (then the board is undefined).
    bool setUp(const std::string &fen);
    int sideToMove() const { return g().sideToMove; }
    int plies() const { return static_cast<int>(moves_.size()); }
    const std::string &startFen() const { return startFen_; }
    // The moves played since the set-up, in UCI coordinates (e7e8q; in Chess960 castling e1h1).
    const std::vector<std::string> &moves() const { return moves_; }
    // The same moves in SAN with check and mate signs.
    const std::vector<std::string> &sanMoves() const { return sans_; }
    std::string fen() const;

    // The legal move a coordinate text names (e2e4, e7e8q; castling also as O-O), or 0. A promotion
    // letter on a move that promotes nothing makes the text name no move.
    Move findCoordinate(const std::string &text) const;
    // The legal move a SAN text names, or 0.
    Move findSan(const std::string &text) const;
    // Either notation: what an xboard engine may send.
    Move findMove(const std::string &text) const;
    std::string san(Move move) const;  // with "+" or "#" as the position after it shows
    // UCI coordinates as the game writes them.
    std::string coordinate(Move move) const;

    // Plays a legal move (from the find functions); the status word of playMove.
    int play(Move move);
    // The end the last move reached by the rules, with its reason; NONE while the game goes on.
    GameResult result() const { return result_; }
    const std::string &reason() const { return reason_; }

    // Whether the side could still mate by any sequence of legal moves: more than a bare king or a
    // king with one minor piece.
    bool hasMatingMaterial(int side) const;
    // Every piece: its square (-1 off the board) and kind, the way the tablebase glue reads them.
    void pieceLists(int32_t squares[32], int32_t kinds[33]) const;
    int menOnBoard() const;
    bool anyCastlingRight() const;
    int enPassantSquare() const { return g().epSquare > 0 ? g().epSquare : -1; }
    // Whether the side to move stands in check.
    bool inCheck() const;

private:
    Game &g() { return game_.game; }
    const Game &g() const { return game_.game; }

    ScopedGame game_;
    std::string startFen_;
    std::vector<std::string> moves_, sans_;
    int fullmove_ = 1;
    GameResult result_ = GameResult::NONE;
    std::string reason_;
};
