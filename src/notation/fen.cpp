#include "notation/fen.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "board/castling_rights.h"
#include "board/move_generator.h"
#include "notation/line_input.h"

static void emptySquares(Position &setup) {
    for (int square = 0; square < 64; ++square) setup.board[square] = EMPTY;
    for (int slot = 0; slot < 32; ++slot) {
        setup.pieceSquare[slot] = -1;
        setup.pieceValue[slot] = 0;
    }
    setup.pieceKind[32] = -1;
    setup.pieceValue[32] = 0;
}

void clearSetupBoard(Position &setup) {
    emptySquares(setup);
    for (int slot = 0; slot < 32; ++slot) setup.pieceKind[slot] = 0;
}

void removePiece(Position &setup, int square) {
    int slot = setup.board[square];
    if (slot == EMPTY) return;
    setup.board[square] = EMPTY;
    setup.pieceSquare[slot] = -1;
}

static bool isFree(const Position &setup, int slot) { return setup.pieceSquare[slot] == -1; }

// First free of 15, 14, ... 8 (plus 16 for Black): where extra pieces live.
static int highestFreePawnSlot(const Position &setup, int base) {
    for (int slot = base + SIDE_SLOTS - 1; slot >= base + FIRST_PAWN_OFFSET; --slot)
        if (isFree(setup, slot)) return slot;
    return -1;
}

static int pieceSlot(const Position &setup, int base, int first, int second) {
    if (isFree(setup, base + first)) return base + first;
    if (isFree(setup, base + second)) return base + second;
    return highestFreePawnSlot(setup, base);
}

// A pawn takes the slot of its own file or of a file close by; when those are all taken (doubled
// pawns crowding one wing of a legal position) it takes the highest free pawn slot, as an extra
// piece does, so that only a ninth user of the pawn slots is refused.
static int pawnSlot(const Position &setup, int base, int file) {
    static const int Offsets[5] = {0, -1, 1, -2, 2};
    for (int offset : Offsets) {
        int f = file + offset;
        if (f >= 0 && f < 8 && isFree(setup, base + FIRST_PAWN_OFFSET + f)) return base + FIRST_PAWN_OFFSET + f;
    }
    return highestFreePawnSlot(setup, base);
}

static int findSlot(const Position &setup, int side, int kind, int square) {
    const int base = kingSlotOf(side);
    const int file = fileOf(square);
    const int rank = rankOf(square);
    switch (kind) {
        case KING:
            return isFree(setup, base) ? base : -1;
        case QUEEN:
            return isFree(setup, base + QUEEN_OFFSET) ? base + QUEEN_OFFSET : highestFreePawnSlot(setup, base);
        case ROOK:
            return file >= 4 ? pieceSlot(setup, base, H_ROOK_OFFSET, A_ROOK_OFFSET)
                             : pieceSlot(setup, base, A_ROOK_OFFSET, H_ROOK_OFFSET);
        case KNIGHT:
            return file >= 4 ? pieceSlot(setup, base, G_KNIGHT_OFFSET, B_KNIGHT_OFFSET)
                             : pieceSlot(setup, base, B_KNIGHT_OFFSET, G_KNIGHT_OFFSET);
        case BISHOP: {
            // White's c1-bishop (slot 4) and Black's f8-bishop (slot 21) run on dark squares.
            const bool dark = (rank + file) % 2 == 0;
            const bool firstSlot = dark == (side == WHITE);
            return firstSlot ? pieceSlot(setup, base, C_BISHOP_OFFSET, F_BISHOP_OFFSET)
                             : pieceSlot(setup, base, F_BISHOP_OFFSET, C_BISHOP_OFFSET);
        }
        default:
            if (rank == (side == WHITE ? 7 : 0)) return -1;
            return pawnSlot(setup, base, file);
    }
}

int placePiece(Position &setup, int side, int kind, int square) {
    const int replaced = setup.board[square];
    removePiece(setup, square);
    const int slot = findSlot(setup, side, kind, square);
    if (slot < 0) {
        if (replaced != EMPTY) {
            setup.board[square] = replaced;
            setup.pieceSquare[replaced] = square;
        }
        return -1;
    }
    if (kind >= WHITE_PAWN) kind = side == WHITE ? WHITE_PAWN : BLACK_PAWN;
    setup.pieceSquare[slot] = square;
    setup.board[square] = slot;
    setup.pieceKind[slot] = kind;
    return slot;
}

bool reassignSlots(Position &setup) {
    struct Piece {
        int side, kind, value;
    };
    Piece pieces[64];
    bool occupied[64];
    for (int square = 0; square < 64; ++square) {
        const int slot = setup.board[square];
        occupied[square] = slot != EMPTY;
        if (occupied[square]) pieces[square] = {sideOfSlot(slot), setup.pieceKind[slot], setup.pieceValue[slot]};
    }
    for (int square = 0; square < 64; ++square) setup.board[square] = EMPTY;
    for (int slot = 0; slot < 32; ++slot) {
        setup.pieceSquare[slot] = -1;
        setup.pieceValue[slot] = 0;
    }

    auto put = [&setup](int slot, int square, const Piece &piece) {
        setup.pieceSquare[slot] = square;
        setup.board[square] = slot;
        setup.pieceKind[slot] = piece.kind;
        setup.pieceValue[slot] = piece.value;
    };
    for (int slot = 0; slot < 32; ++slot) {
        const int square = InitialSquare[slot];
        const int side = sideOfSlot(slot);
        if (occupied[square] && pieces[square].side == side && pieces[square].kind == InitialKind[slot]) {
            put(slot, square, pieces[square]);
            occupied[square] = false;
        }
    }
    // Each colour from its own first rank on, file a first.
    for (int side = WHITE; side <= BLACK; ++side)
        for (int row = 0; row < 8; ++row)
            for (int file = 0; file < 8; ++file) {
                const int square = (side == WHITE ? row : 7 - row) * 8 + file;
                if (!occupied[square] || pieces[square].side != side) continue;
                const int slot = findSlot(setup, side, pieces[square].kind, square);
                if (slot < 0) return false;
                put(slot, square, pieces[square]);
            }
    return true;
}

void inferCastling(const int32_t pieceSquare[32], CastlingState castleKingside[2], CastlingState castleQueenside[2]) {
    for (int side = WHITE; side <= BLACK; ++side) {
        const int homeRank = side == WHITE ? 0 : 56;
        castleKingside[side] = CASTLING_LOST;
        castleQueenside[side] = CASTLING_LOST;
        const int king = pieceSquare[kingSlotOf(side)];
        if (king == homeRank + 4) {
            if (pieceSquare[castlingRookSlot(side, true)] == homeRank + 7) castleKingside[side] = CASTLING_POSSIBLE;
            if (pieceSquare[castlingRookSlot(side, false)] == homeRank) castleQueenside[side] = CASTLING_POSSIBLE;
        }
        // A king away from home without rights is taken to have castled on its wing.
        if (castleKingside[side] == CASTLING_LOST && castleQueenside[side] == CASTLING_LOST && king >= 0) {
            if (fileOf(king) >= 4)
                castleKingside[side] = CASTLED;
            else
                castleQueenside[side] = CASTLED;
        }
    }
}

static int kindOfLetter(char upper) {
    switch (upper) {
        case 'K':
            return KING;
        case 'Q':
            return QUEEN;
        case 'R':
            return ROOK;
        case 'B':
            return BISHOP;
        case 'N':
            return KNIGHT;
        case 'P':
            return WHITE_PAWN;
        default:
            return -1;
    }
}

static bool isBlank(char c) { return c == ' ' || c == '\t'; }

static const char *skipBlanks(const char *p) {
    while (isBlank(*p)) ++p;
    return p;
}

// The end of a FEN field; a line end and the quotation mark and bracket of a PGN tag end it too.
static bool endsField(char c) { return c == '\0' || isBlank(c) || c == '\r' || c == '\n' || c == '"' || c == ']'; }

// The castling field keeps a right only where it names it; a text that ends before the
// field keeps every inferred right.
static const char *applyCastlingField(const char *p, Position &setup) {
    if (endsField(*p)) return p;
    bool named[4] = {false, false, false, false};
    for (; !endsField(*p); ++p) {
        switch (*p) {
            case 'K':
                named[0] = true;
                break;
            case 'Q':
                named[1] = true;
                break;
            case 'k':
                named[2] = true;
                break;
            case 'q':
                named[3] = true;
                break;
            default:
                break;
        }
    }
    CastlingState *states[4] = {&setup.castleKingside[WHITE], &setup.castleQueenside[WHITE],
                                &setup.castleKingside[BLACK], &setup.castleQueenside[BLACK]};
    for (int i = 0; i < 4; ++i)
        if (*states[i] == CASTLING_POSSIBLE && !named[i]) *states[i] = CASTLING_LOST;
    return p;
}

// Gives the rook on the square the slot that castles on the wing, trading slots with whatever rook
// held it (both slots keep a rook, so their kinds stay right).
static void takeCastlingSlot(Position &setup, int square, int slot) {
    const int held = setup.board[square];
    if (held == slot) return;
    std::swap(setup.pieceSquare[held], setup.pieceSquare[slot]);
    std::swap(setup.pieceKind[held], setup.pieceKind[slot]);
    std::swap(setup.pieceValue[held], setup.pieceValue[slot]);
    setup.board[square] = slot;
    if (setup.pieceSquare[held] >= 0) setup.board[setup.pieceSquare[held]] = held;
}

// Chess960's castling field: X-FEN's K and Q name the outermost rook on their side of the king, a
// file letter (Shredder-FEN's, or X-FEN's where the outermost is not meant) the rook on that file.
// A letter without a rook of its side there, or a king off its first rank, names nothing. Only the
// rights named are held, each by the rook it names, which takes its wing's slot.
static const char *applyChess960CastlingField(const char *p, Position &setup) {
    if (endsField(*p)) return p;
    bool named[2][2] = {{false, false}, {false, false}};
    for (; !endsField(*p); ++p) {
        const char c = *p;
        const int side = std::isupper(static_cast<unsigned char>(c)) ? WHITE : BLACK;
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const int home = side == WHITE ? 0 : 56, king = setup.pieceSquare[kingSlotOf(side)];
        if (king < home || king > home + 7) continue;
        auto ownRookOn = [&](int file) {
            const int slot = setup.board[home + file];
            return slot != EMPTY && (side == WHITE) == isWhiteSlot(slot) && setup.pieceKind[slot] == ROOK;
        };
        int file = -1;
        if (upper == 'K') {
            for (int f = 7; f > fileOf(king) && file < 0; --f)
                if (ownRookOn(f)) file = f;
        } else if (upper == 'Q') {
            for (int f = 0; f < fileOf(king) && file < 0; ++f)
                if (ownRookOn(f)) file = f;
        } else if (upper >= 'A' && upper <= 'H' && upper - 'A' != fileOf(king) && ownRookOn(upper - 'A')) {
            file = upper - 'A';
        }
        if (file < 0) continue;
        const int wing = file > fileOf(king) ? KINGSIDE_WING : QUEENSIDE_WING;
        takeCastlingSlot(setup, home + file, wingRookSlot(side, wing));
        named[side][wing] = true;
    }
    for (int side : {WHITE, BLACK}) {
        // Only the rights named; a king without any is not taken to have castled, as the standard
        // game's set-up takes one away from e1: in Chess960 g1 or c1 may be where it started.
        setup.castleKingside[side] = named[side][KINGSIDE_WING] ? CASTLING_POSSIBLE : CASTLING_LOST;
        setup.castleQueenside[side] = named[side][QUEENSIDE_WING] ? CASTLING_POSSIBLE : CASTLING_LOST;
    }
    return p;
}

// The en-passant square the field names when it fits the side to move, else -1.
static int readEnPassantField(const char *p, int side) {
    const char file = static_cast<char>(std::tolower(static_cast<unsigned char>(p[0])));
    // The square's two characters must both be there before the field's end is looked at.
    if (file < 'a' || file > 'h' || p[1] == '\0' || !endsField(p[2])) return -1;
    // The square lies behind a pawn that has just moved two steps: e3 (2 * 8 + 4 = 20) fits only
    // Black to move, e6 (44) only White.
    const int rank = p[1] - '1';
    if ((rank == 2 && side == BLACK) || (rank == 5 && side == WHITE)) return rank * 8 + (file - 'a');
    return -1;
}

// The side not to move stands in check on the set-up board.
static bool sideNotToMoveInCheck(const Position &setup, int side) {
    Position probe = setup;
    const int status =
        side == WHITE ? makeAndGenerateWhite(nullptr, NO_MOVE, probe) : makeAndGenerateBlack(nullptr, NO_MOVE, probe);
    return (status & ILLEGAL_MOVE) != 0;
}

// The board field: eight ranks of eight squares each, rank 8 first, separated by "/" (the position
// text's "/" after the last rank is taken too). Anything else is refused rather than read as a board
// with squares shifted or missing. False when refused; p is left at the field's end.
static bool readBoardField(const char *&p, Position &setup) {
    int ranksRead = 0;
    int file = 0;
    for (; *p != '\0' && !isBlank(*p); ++p) {
        const char c = *p;
        if (c == '/') {
            if (file != 8) return false;
            ++ranksRead;
            file = 0;
        } else if (c >= '0' && c <= '9') {
            if (ranksRead == 8) return false;
            file += c - '0';
            if (file > 8) return false;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            if (ranksRead == 8 || file == 8) return false;
            const int kind = kindOfLetter(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
            if (kind >= 0) {
                const int side = std::isupper(static_cast<unsigned char>(c)) ? WHITE : BLACK;
                if (placePiece(setup, side, kind, (7 - ranksRead) * 8 + file) < 0) return false;
            }
            ++file;
        }
    }
    return ranksRead == 8 || (ranksRead == 7 && file == 8);
}

int readFen(Game &g, const char *text, IllegalPosition illegal) {
    Position setup = g.workPosition;
    clearSetupBoard(setup);

    const char *p = skipBlanks(text);
    if (!readBoardField(p, setup)) return -2;
    if (setup.pieceSquare[WHITE_KING_SLOT] < 0 || setup.pieceSquare[BLACK_KING_SLOT] < 0 || !reassignSlots(setup))
        return -2;

    // The side to move is one letter; without it the position is not known.
    p = skipBlanks(p);
    const char sideLetter = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    if ((sideLetter != 'w' && sideLetter != 'b') || !endsField(p[1])) return -2;
    const int side = sideLetter == 'w' ? WHITE : BLACK;
    p = skipBlanks(p + 1);

    inferCastling(setup.pieceSquare, setup.castleKingside, setup.castleQueenside);
    p = g.castlingRooks.chess960 ? applyChess960CastlingField(p, setup) : applyCastlingField(p, setup);
    p = skipBlanks(p);
    const int epTarget = readEnPassantField(p, side);

    if (illegal == IllegalPosition::Refuse && sideNotToMoveInCheck(setup, side)) return ILLEGAL_MOVE;
    g.workPosition = setup;
    const int result = finishSetup(g, side);
    if (result == 0 && epTarget >= 0) addEnPassantTarget(g, epTarget);
    return result;
}

int readPositionFile(Game &g, const char *fileName) {
    std::FILE *file = std::fopen(fileName, "r");
    if (file == nullptr) return -1;

    Position setup = g.workPosition;
    emptySquares(setup);

    int colour = WHITE;
    int refused = 0;
    std::string line;
    while (!refused && readLine(file, line)) {
        for (char &c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (line.empty()) continue;
        int kind;
        switch (line[0]) {
            case 'b':
                colour = WHITE;
                continue;
            case 'n':
                colour = BLACK;
                continue;
            case 'r':
                kind = KING;
                break;
            case 'd':
                kind = QUEEN;
                break;
            case 't':
                kind = ROOK;
                break;
            case 'f':
                kind = BISHOP;
                break;
            case 'c':
                kind = KNIGHT;
                break;
            case 'p':
                kind = WHITE_PAWN;
                break;
            default:
                continue;
        }
        if (line.size() < 3 || line[1] < 'a' || line[1] > 'h' || line[2] < '1' || line[2] > '8') {
            refused = 1;
            break;
        }
        const int square = (line[2] - '1') * 8 + (line[1] - 'a');
        if (placePiece(setup, colour, kind, square) < 0) refused = 1;
    }
    std::fclose(file);

    if (refused || setup.pieceSquare[WHITE_KING_SLOT] < 0 || setup.pieceSquare[BLACK_KING_SLOT] < 0 ||
        !reassignSlots(setup))
        return -2;
    inferCastling(setup.pieceSquare, setup.castleKingside, setup.castleQueenside);
    g.workPosition = setup;
    // The last colour named is the side that has just moved.
    finishSetup(g, colour == BLACK ? WHITE : BLACK);
    return 0;
}

// Writes two characters without a terminator and returns the place after them: 20 becomes "e3".
static char *writeSquare(char *out, int square) {
    *out++ = static_cast<char>('a' + fileOf(square));
    *out++ = static_cast<char>('1' + rankOf(square));
    return out;
}

std::string castlingField(const Game &g, CastlingField notation) {
    const Position &position = g.workPosition;
    std::string field;
    for (int side : {WHITE, BLACK}) {
        const CastlingState states[2] = {position.castleKingside[side], position.castleQueenside[side]};
        const int home = side == WHITE ? 0 : 56;
        for (int wing : {KINGSIDE_WING, QUEENSIDE_WING}) {
            if (states[wing] != CASTLING_POSSIBLE) continue;
            const int rook = position.pieceSquare[wingRookSlot(side, wing)];
            char letter = wing == KINGSIDE_WING ? 'K' : 'Q';
            if (notation == CastlingField::Shredder) {
                letter = static_cast<char>('A' + fileOf(rook));
            } else if (notation == CastlingField::XFen) {
                // The file only where another rook of the side stands beyond this one on its wing.
                const int step = wing == KINGSIDE_WING ? 1 : -1;
                for (int square = rook + step; square >= home && square <= home + 7; square += step) {
                    const int slot = position.board[square];
                    if (slot != EMPTY && (side == WHITE) == isWhiteSlot(slot) && position.pieceKind[slot] == ROOK)
                        letter = static_cast<char>('A' + fileOf(rook));
                }
            }
            field += side == WHITE ? letter : static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        }
    }
    return field.empty() ? "-" : field;
}

void writePositionText(const Game &g, char *out) {
    for (int rank = 7; rank >= 0; --rank) {
        int empties = 0;
        for (int file = 0; file < 8; ++file) {
            const int slot = g.workPosition.board[rank * 8 + file];
            if (slot == EMPTY) {
                ++empties;
                continue;
            }
            if (empties > 0) {
                *out++ = static_cast<char>('0' + empties);
                empties = 0;
            }
            const char letter = PIECE_LETTERS[g.workPosition.pieceKind[slot]];
            *out++ = isWhiteSlot(slot) ? letter : static_cast<char>(std::tolower(letter));
        }
        if (empties > 0) *out++ = static_cast<char>('0' + empties);
        *out++ = '/';
    }
    *out++ = ' ';
    *out++ = g.sideToMove == WHITE ? 'w' : 'b';
    *out++ = ' ';
    const std::string rights =
        castlingField(g, g.castlingRooks.chess960 ? CastlingField::XFen : CastlingField::Standard);
    std::memcpy(out, rights.data(), rights.size());
    out += rights.size();
    *out++ = ' ';
    if (g.epSquare == 0)
        *out++ = '-';
    else
        out = writeSquare(out, g.epSquare);
    *out = '\0';
}
