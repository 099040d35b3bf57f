/*
 * Keeps one game on top of the board library: a FEN sets it up, the find functions turn an
 * engine's text into a move of the current legal list, and play makes that move and records it.
 * The texts of a move are written from the position before it, its check or mate sign from the
 * position after it. The result and its reason are set by the set-up or by play, so a caller looks
 * at them after either.
 */
#include "arbiter.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "board/move_generator.h"
#include "notation/fen.h"
#include "notation/move_text.h"

const char *resultText(GameResult result) {
    switch (result) {
        case GameResult::WHITE_WINS:
            return "1-0";
        case GameResult::BLACK_WINS:
            return "0-1";
        case GameResult::DRAW:
            return "1/2-1/2";
        default:
            return "*";
    }
}

GameResult winFor(int side) { return side == WHITE ? GameResult::WHITE_WINS : GameResult::BLACK_WINS; }

bool Arbiter::setUp(const std::string &fen) {
    Game &game = g();
    moves_.clear();
    sans_.clear();
    result_ = GameResult::NONE;
    reason_.clear();
    newGame(game);
    refreshLegalMoves(game);
    if (readFen(game, fen.c_str()) != 0) return false;
    // The counters after the four fields, which the set-up itself does not read.
    std::istringstream fields(fen);
    std::string placement, side, castling, ep;
    long halfmove = 0, fullmove = 1;
    // A short FEN leaves the stream failed, so both counters fall back to their defaults, 0 and 1.
    // A bad halfmove field fails the stream as well, and the fullmove number then becomes 1 too.
    fields >> placement >> side >> castling >> ep;
    if (!(fields >> halfmove)) halfmove = 0;
    if (!(fields >> fullmove)) fullmove = 1;
    // A clock outside 0 to 99 starts again from 0.
    if (halfmove < 0 || halfmove > 99) halfmove = 0;
    game.workPosition.halfmoveClock = static_cast<int32_t>(halfmove);
    fullmove_ = fullmove > 0 ? static_cast<int>(fullmove) : 1;
    startFen_ = fen;
    // A position that is already mate or stalemate is still accepted, with the result set before
    // any move. The side to move is the one mated, so the other side wins.
    if (game.resultState == GAME_CHECKMATE) {
        result_ = winFor(1 - game.sideToMove);
        reason_ = "mate in the start position";
    } else if (game.resultState == GAME_STALEMATE) {
        result_ = GameResult::DRAW;
        reason_ = "stalemate in the start position";
    }
    return game.resultState != GAME_ILLEGAL_SETUP;
}

std::string Arbiter::fen() const {
    const Game &game = g();
    std::string text;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            // The board holds slot numbers, not kinds: pieceKind gives the kind of a slot, and the
            // slot itself tells the colour.
            const int slot = game.workPosition.board[rank * 8 + file];
            if (slot == EMPTY) {
                ++empty;
                continue;
            }
            // A run of empty squares is written before the piece that ends it: a lone white pawn
            // on the e-file gives 4P3. A run is at most 8, so one digit is enough.
            if (empty > 0) text += static_cast<char>('0' + empty);
            empty = 0;
            const char letter = PIECE_LETTERS[game.workPosition.pieceKind[slot]];
            text += isWhiteSlot(slot) ? letter : static_cast<char>(letter - 'A' + 'a');
        }
        if (empty > 0) text += static_cast<char>('0' + empty);
        if (rank > 0) text += '/';
    }
    text += game.sideToMove == WHITE ? " w " : " b ";
    // X-FEN in Chess960: what xboard's setboard reads, and UCI engines read it too.
    text += castlingField(game, chess960() ? CastlingField::XFen : CastlingField::Standard);
    text += ' ';
    // Square 0 is a1, which can never be an en passant square, so 0 is free to mean none. Square
    // 20 is rank index 2 and file index 4, written e3.
    if (game.epSquare > 0) {
        text += static_cast<char>('a' + fileOf(game.epSquare));
        text += static_cast<char>('1' + rankOf(game.epSquare));
    } else {
        text += '-';
    }
    text += ' ';
    text += std::to_string(game.workPosition.halfmoveClock);
    text += ' ';
    text += std::to_string(fullmove_);
    return text;
}

Move Arbiter::findCoordinate(const std::string &text) const {
    // Seven characters and the terminator fill the buffer; a longer text is refused rather than
    // cut, since its beginning might name another move.
    if (text.empty() || text.size() > 7) return NO_MOVE;
    char buffer[8];
    std::strncpy(buffer, text.c_str(), sizeof buffer);
    buffer[7] = '\0';
    const Move parsed = parseGameMove(buffer, g());
    if (parsed == NO_MOVE) return NO_MOVE;
    // The move itself; else one on its squares, a move of its kind before a castling (a Chess960
    // king's step shares its castling's squares, and that castling is written as e1h1 or O-O).
    for (int pass = 0; pass < 3; ++pass) {
        for (const ScoredMove *entry = g().legalMoves; !isListEnd(*entry); ++entry) {
            // The list can hold entries marked illegal, so each walk over it has to skip them.
            if (isMarkedIllegal(*entry)) continue;
            const Move legal = entry->move;
            if (pass == 0 && legal == parsed) return legal;
            // Pass 0 takes exact matches only. A text read as castling gets no second chance by
            // squares, so it never turns into a plain king move.
            if (pass == 0 || !sameSquares(legal, parsed) || isCastling(parsed)) continue;
            // Pass 1 looks at moves other than castling, pass 2 at castling only.
            if (isCastling(legal) != (pass == 2)) continue;
            // Promotions match exactly or not at all, because several of them share the same two
            // squares and the piece would have to be guessed.
            if (isPromotion(legal) || isPromotion(parsed)) continue;
            return legal;
        }
    }
    return NO_MOVE;
}

namespace {

// SAN without its check, mate, annotation and promotion signs, and with castling by letter O.
std::string plainSan(std::string text) {
    std::string out;
    for (char c : text) {
        // Both the engine's text and the generated SAN go through here, so e8=Q+ and e8Q compare
        // equal, as do 0-0 and O-O. The capture sign stays: exd5 and ed5 remain different.
        if (c == '+' || c == '#' || c == '!' || c == '?' || c == '=' || c == ' ') continue;
        out += c == '0' ? 'O' : c;
    }
    return out;
}

}  // namespace

Move Arbiter::findSan(const std::string &text) const {
    const std::string wanted = plainSan(text);
    if (wanted.empty()) return NO_MOVE;
    Move found = NO_MOVE;
    for (const ScoredMove *entry = g().legalMoves; !isListEnd(*entry); ++entry) {
        if (isMarkedIllegal(*entry)) continue;
        std::string san;
        appendSan(san, entry->move, g().legalMoves, g().workPosition);
        if (plainSan(san) == wanted) {
            // A second match makes the text ambiguous, and no move is better than a guessed one.
            if (found != NO_MOVE) return NO_MOVE;
            found = entry->move;
        }
    }
    return found;
}

Move Arbiter::findMove(const std::string &text) const {
    // Coordinates are tried first; SAN is read only when they name no legal move.
    Move move = findCoordinate(text);
    return move != NO_MOVE ? move : findSan(text);
}

std::string Arbiter::coordinate(Move move) const {
    char text[8];
    formatMoveUci(move, text, g().castlingRooks);
    return text;
}

std::string Arbiter::san(Move move) const {
    std::string text;
    // The legal list and the board must still be those before the move, so this has to be called
    // before the move is played.
    appendSan(text, move, g().legalMoves, g().workPosition);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool Arbiter::inCheck() const {
    const Game &game = g();
    // The king is looked up by its fixed slot, so the board need not be searched.
    const int king = game.workPosition.pieceSquare[game.sideToMove == WHITE ? WHITE_KING_SLOT : BLACK_KING_SLOT];
    return squareAttacked(game.workPosition, king, 1 - game.sideToMove) != 0;
}

int Arbiter::play(Move move) {
    Game &game = g();
    const int mover = game.sideToMove;
    // Both texts are made now, because playMove changes the board and the legal moves they are
    // written from.
    const std::string text = coordinate(move);
    std::string sanText = san(move);
    const MoveStatus status = playMove(game, move);
    // Any other status below MOVE_CHECKMATE is a refusal: it goes back to the caller and nothing
    // is recorded. From MOVE_CHECKMATE on, the move has been played and ended the game.
    if (status != MOVE_OK && status < MOVE_CHECKMATE) return status;
    moves_.push_back(text);
    if (status == MOVE_CHECKMATE)
        sanText += '#';
    else if (inCheck())
        sanText += '+';
    sans_.push_back(sanText);
    if (mover == BLACK) ++fullmove_;
    switch (status) {
        case MOVE_CHECKMATE:
            // The winner is the side saved before the move, not the game's side to move.
            result_ = winFor(mover);
            reason_ = mover == WHITE ? "White mates" : "Black mates";
            break;
        case MOVE_STALEMATE:
            result_ = GameResult::DRAW;
            reason_ = "Draw by stalemate";
            break;
        case MOVE_REPETITION:
            result_ = GameResult::DRAW;
            reason_ = "Draw by 3-fold repetition";
            break;
        case MOVE_FIFTY_MOVES:
            result_ = GameResult::DRAW;
            reason_ = "Draw by fifty moves rule";
            break;
        case MOVE_INSUFFICIENT_MATERIAL:
            result_ = GameResult::DRAW;
            reason_ = "Draw by insufficient mating material";
            break;
        default:
            break;
    }
    return status;
}

bool Arbiter::hasMatingMaterial(int side) const {
    const Game &game = g();
    int minors = 0, others = 0;
    for (int square = 0; square < 64; ++square) {
        const int slot = game.workPosition.board[square];
        if (slot == EMPTY || (side == WHITE) != isWhiteSlot(slot)) continue;
        const int kind = game.workPosition.pieceKind[slot];
        if (kind == KING) continue;
        if (kind == BISHOP || kind == KNIGHT)
            ++minors;
        else
            ++others;
    }
    // King and knight give false, king and two knights true. A single pawn, rook or queen is
    // enough.
    return others > 0 || minors > 1;
}

void Arbiter::pieceLists(int32_t squares[32], int32_t kinds[33]) const {
    const Game &game = g();
    // A captured piece is on no square of the board, so its slot keeps the -1 set here.
    for (int slot = 0; slot < 32; ++slot) squares[slot] = -1;
    for (int square = 0; square < 64; ++square)
        if (game.workPosition.board[square] != EMPTY) squares[game.workPosition.board[square]] = square;
    std::memcpy(kinds, game.workPosition.pieceKind, sizeof(int32_t) * 33);
}

int Arbiter::menOnBoard() const {
    int men = 0;
    // Kings count too, so two bare kings give 2. The tablebase limits are compared with this
    // number.
    for (int square = 0; square < 64; ++square) men += g().workPosition.board[square] != EMPTY;
    return men;
}

bool Arbiter::anyCastlingRight() const {
    const Game &game = g();
    for (int side : {WHITE, BLACK})
        if (game.workPosition.castleKingside[side] == CASTLING_POSSIBLE ||
            game.workPosition.castleQueenside[side] == CASTLING_POSSIBLE)
            return true;
    return false;
}
