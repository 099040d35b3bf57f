/*
 * Turns typed move text into move codes and move codes back into text. Reading goes in two steps:
 * the text is first decoded from its characters alone, then, in Chess960, castling is matched
 * against the game's legal list. Neither step decides whether the move may be played. Coordinate
 * and UCI output need only the move code and, for Chess960 castling, the rook squares. Algebraic
 * output also needs the legal list and the position before the move, since piece letter, capture
 * sign and disambiguation all depend on them.
 */
#include "notation/move_text.h"

#include <cctype>
#include <cstring>

static bool isFileLetter(char c) { return c >= 'A' && c <= 'H'; }
static bool isRankDigit(char c) { return c >= '1' && c <= '8'; }

// Each piece answers to two letters. Any other character gives the ordinary kind, so an unknown
// suffix leaves a plain move instead of rejecting the text.
static int promotionKindOfLetter(char c) {
    switch (c) {
        case 'B':
        case 'F':
            return MOVE_PROMOTE_BISHOP;
        case 'C':
        case 'N':
            return MOVE_PROMOTE_KNIGHT;
        case 'D':
        case 'Q':
            return MOVE_PROMOTE_QUEEN;
        case 'R':
        case 'T':
            return MOVE_PROMOTE_ROOK;
        default:
            return MOVE_ORDINARY;
    }
}

// The text may be the rest of a whole line: upper-casing runs to its end, while decoding looks
// only at the first characters, so later moves on the line do no harm.
Move parseMoveText(char *text, int side) {
    for (char *p = text; *p != '\0'; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');

    const std::size_t length = std::strlen(text);
    if (text[0] == 'O' || text[0] == '0') {
        const bool castles = std::strncmp(text, "O-O", 3) == 0 || std::strncmp(text, "0-0", 3) == 0;
        // A fourth character '-' means the longer castling text may follow, so kingside is taken
        // only without it. "O-O e7e5" is kingside; "O-O-" matches neither form and gives NO_MOVE.
        if (castles && (length < 4 || text[3] != '-'))
            return side == WHITE ? WHITE_CASTLE_KINGSIDE : BLACK_CASTLE_KINGSIDE;
        if (std::strncmp(text, "O-O-O", 5) == 0 || std::strncmp(text, "0-0-0", 5) == 0)
            return side == WHITE ? WHITE_CASTLE_QUEENSIDE : BLACK_CASTLE_QUEENSIDE;
        return NO_MOVE;
    }
    if (length < 4) return NO_MOVE;
    if (!isFileLetter(text[0]) || !isRankDigit(text[1]) || !isFileLetter(text[2]) || !isRankDigit(text[3]))
        return NO_MOVE;
    // Squares count from a1 = 0 along the ranks to h8 = 63: E2 gives 1 * 8 + 4 = 12 and E4 gives 3
    // * 8 + 4 = 28.
    const int from = (text[1] - '1') * 8 + (text[0] - 'A');
    const int to = (text[3] - '1') * 8 + (text[2] - 'A');
    const char fifth = text[4];
    if (fifth == '\0') return makeMove(from, to);
    if (fifth == 'E' && text[5] == 'P') return makeMove(from, to, MOVE_EN_PASSANT);
    // A blank, digit or punctuation mark after the four characters ends the move, as in "e2e4
    // e7e5".
    if (fifth != '=' && !(fifth >= 'A' && fifth <= 'Z')) return makeMove(from, to);
    const char letter = fifth == '=' ? text[5] : fifth;
    return makeMove(from, to, promotionKindOfLetter(letter));
}

Move parseGameMove(char *text, const Game &g) {
    const Move parsed = parseMoveText(text, g.sideToMove);
    if (!g.castlingRooks.chess960 || parsed == NO_MOVE) return parsed;
    const int side = g.sideToMove;
    int wing = -1;
    if (isCastling(parsed)) {
        wing = castlingWingOf(parsed);
    } else if (moveFrom(parsed) == g.workPosition.pieceSquare[kingSlotOf(side)] && moveKind(parsed) == MOVE_ORDINARY) {
        // A king cannot step onto its own rook, so this can only mean castling. The square must
        // also be that wing's castling square, as the rook may have moved elsewhere.
        for (int w : {KINGSIDE_WING, QUEENSIDE_WING})
            if (g.workPosition.board[moveTo(parsed)] == wingRookSlot(side, w) &&
                moveTo(parsed) == g.castlingRooks.square[side][w])
                wing = w;
        if (wing < 0) return parsed;
    } else {
        return parsed;
    }
    // The castling of that wing, legal or not; without the right it names one no list holds, as a
    // castling is played only by its exact code.
    for (const ScoredMove *entry = g.legalMoves; !isListEnd(*entry); ++entry)
        if (isCastling(entry->move) && castlingWingOf(entry->move) == wing) return unmarkedMove(*entry);
    return castlingMove(side, wing, g.workPosition.pieceSquare[kingSlotOf(side)]);
}

static char *writeSquare(char *out, int square) {
    *out++ = static_cast<char>('a' + fileOf(square));
    *out++ = static_cast<char>('1' + rankOf(square));
    return out;
}

// Kind of the piece a promotion move makes: 0x4000 queen .. 0x7000 knight.
static int promotedKind(Move move) { return (moveKind(move) >> 12) - 3; }

void formatMoveCoord(Move move, char *out) {
    out = writeSquare(out, moveFrom(move));
    out = writeSquare(out, moveTo(move));
    if (isPromotion(move)) *out++ = PIECE_LETTERS[promotedKind(move)];
    *out = '\0';
}

void formatMoveUci(Move move, char *out) {
    formatMoveCoord(move, out);
    // Index 4 holds either the promotion letter or the terminating NUL, so the squares are never
    // touched.
    if (out[4] != '\0') out[4] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[4])));
}

void formatMoveCoord(Move move, char *out, const CastlingRooks &rooks) {
    if (!rooks.chess960 || !isCastling(move)) return formatMoveCoord(move, out);
    std::strcpy(out, castlingWingOf(move) == KINGSIDE_WING ? "O-O" : "O-O-O");
}

void formatMoveUci(Move move, char *out, const CastlingRooks &rooks) {
    if (!rooks.chess960 || !isCastling(move)) return formatMoveUci(move, out);
    out = writeSquare(out, moveFrom(move));
    // The target written is the rook's square, not the king's destination; parseGameMove reads
    // this form back as castling.
    out = writeSquare(out, rooks.square[castlingSideOf(move)][castlingWingOf(move)]);
    *out = '\0';
}

// One pass over the list finds the entry for the move and any rival piece of the same kind that
// reaches the same square; the text is then built from that entry's kind.
void appendSan(std::string &out, Move move, const ScoredMove *legalMoves, const Position &workPosition) {
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int mover = workPosition.board[from];
    if (mover == EMPTY || isListEnd(legalMoves[0])) return;
    const int kind = workPosition.pieceKind[mover];
    const bool isPawn = kind >= WHITE_PAWN;

    Move matching = NO_MOVE;
    bool exact = false;
    char disambiguation = 0;
    for (const ScoredMove *entry = legalMoves; !isListEnd(*entry); ++entry) {
        const Move word = entry->move;
        if (sameSquares(word, move)) {
            // A Chess960 king's step beside its castling shares its squares: the kind tells them apart.
            if (!exact) matching = word;
            // Once the exact move is found, later entries with the same squares no longer replace
            // it. Without an exact match the list still supplies the kind: e5d6 given as an
            // ordinary move can be written as the en-passant capture.
            exact = exact || unmarkedMove(word) == unmarkedMove(move);
            continue;
        }
        // A rival that may not legally move there causes no ambiguity. Pawns need no test, as
        // their captures always name the file they start from.
        if (isMarkedIllegal(word) || moveTo(word) != to || isPawn) continue;
        const int other = workPosition.board[moveFrom(word)];
        if (other == EMPTY || workPosition.pieceKind[other] != kind) continue;
        // The file is preferred and the rank serves when both stand on one file: knights on b1 and
        // f3 give "Nbd2", rooks on a1 and a5 give "R1a3".
        disambiguation = fileOf(moveFrom(word)) != fileOf(from) ? static_cast<char>('a' + fileOf(from))
                                                                : static_cast<char>('1' + rankOf(from));
    }
    if (matching == NO_MOVE) return;
    Move used = matching;
    // Promotions to different pieces share their squares, so the squares alone are not enough: the
    // entry must match the promotion piece too. A move naming no piece where the list has a
    // promotion writes nothing.
    if (isPromotion(move)) {
        used = NO_MOVE;
        for (const ScoredMove *entry = legalMoves; !isListEnd(*entry); ++entry) {
            const Move word = entry->move;
            if (!isMarkedIllegal(word) && word == move) {
                used = word;
                break;
            }
        }
        if (used == NO_MOVE) return;
    } else if (isPromotion(matching)) {
        return;
    }

    const int usedKind = moveKind(used);
    if (usedKind == MOVE_CASTLE_KINGSIDE) {
        out += "O-O ";
        return;
    }
    if (usedKind == MOVE_CASTLE_QUEENSIDE) {
        out += "O-O-O ";
        return;
    }
    // The target square is empty in an en-passant capture, so the kind has to reveal it.
    const bool captures = workPosition.board[to] != EMPTY || usedKind == MOVE_EN_PASSANT;
    if (!isPawn)
        out += PIECE_LETTERS[kind];
    else if (captures)
        out += static_cast<char>('a' + fileOf(from));
    if (disambiguation != 0) out += disambiguation;
    if (captures) out += 'x';
    char square[3];
    *writeSquare(square, to) = '\0';
    out += square;
    if (isPromotion(used)) {
        out += '=';
        out += PIECE_LETTERS[promotedKind(used)];
    }
    out += ' ';
}

void appendSan(char *out, std::size_t capacity, Move move, const ScoredMove *legalMoves, const Position &workPosition) {
    std::string text;
    appendSan(text, move, legalMoves, workPosition);
    const std::size_t used = std::strlen(out);
    // Also keeps the unsigned subtraction below from wrapping. With capacity 10 and 7 characters
    // present, room is 2, so "Nf3 " is cut to "Nf" and the NUL lands on index 9.
    if (used + 1 >= capacity) return;
    const std::size_t room = capacity - 1 - used;
    const std::size_t n = text.size() < room ? text.size() : room;
    std::memcpy(out + used, text.data(), n);
    out[used + n] = '\0';
}
