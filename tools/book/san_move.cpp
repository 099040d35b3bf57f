/*
 * Finds the legal move that a SAN text describes. The text is stripped of its suffixes and read
 * from both ends: piece letter in front, promotion and target square at the back, origin hints
 * between. The result is then compared with the game's legal move list, which must be up to date.
 * Unreadable, unmatched and ambiguous texts all give NO_MOVE.
 */
#include "san_move.h"

#include <cstring>

namespace {

// Upper case only, because a small b at the front is a pawn's file, as in "bxc3".
int pieceKindOfLetter(char letter) {
    switch (letter) {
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
        default:
            return -1;
    }
}

int promotionKindOfLetter(char letter) {
    switch (letter) {
        case 'Q':
        case 'q':
            return MOVE_PROMOTE_QUEEN;
        case 'R':
        case 'r':
            return MOVE_PROMOTE_ROOK;
        case 'B':
        case 'b':
            return MOVE_PROMOTE_BISHOP;
        case 'N':
        case 'n':
            return MOVE_PROMOTE_KNIGHT;
        default:
            return -1;
    }
}

bool isFileLetter(char c) { return c >= 'a' && c <= 'h'; }
bool isRankDigit(char c) { return c >= '1' && c <= '8'; }

// The only legal entry of the given kind, or NO_MOVE.
Move uniqueMove(const Game &g, int kind) {
    Move found = NO_MOVE;
    for (const ScoredMove *entry = g.legalMoves; !isListEnd(*entry); ++entry) {
        if (isMarkedIllegal(*entry) || moveKind(entry->move) != kind) continue;
        if (found != NO_MOVE) return NO_MOVE;
        found = entry->move;
    }
    return found;
}

}  // namespace

Move matchSanMove(const Game &g, const std::string &text) {
    std::string san = text;
    // This suffix goes first because it hides the target square: "exd6e.p." becomes "exd6".
    if (san.size() > 4 && san.compare(san.size() - 4, 4, "e.p.") == 0) san.resize(san.size() - 4);
    while (!san.empty() && std::strchr("+#!?", san.back()) != nullptr) san.pop_back();
    if (san.empty()) return NO_MOVE;

    if (san == "O-O" || san == "0-0") return uniqueMove(g, MOVE_CASTLE_KINGSIDE);
    if (san == "O-O-O" || san == "0-0-0") return uniqueMove(g, MOVE_CASTLE_QUEENSIDE);

    size_t at = 0;
    int kind = pieceKindOfLetter(san[0]);
    if (kind >= 0) ++at;

    // Promotion at the end: "=Q" or a bare piece letter after the to square.
    int promotion = 0;
    size_t end = san.size();
    // Both forms cut the promotion off so that the text ends with the target square: "e8=Q" and
    // "e8Q" both leave "e8". An unknown letter after "=" gives -1 and is refused below.
    if (end >= 2 && san[end - 2] == '=') {
        promotion = promotionKindOfLetter(san[end - 1]);
        end -= 2;
    } else if (end >= 3 && isRankDigit(san[end - 2]) && promotionKindOfLetter(san[end - 1]) >= 0 &&
               !isFileLetter(san[end - 1])) {
        promotion = promotionKindOfLetter(san[end - 1]);
        end -= 1;
    }
    if (promotion < 0) return NO_MOVE;
    // Two characters must remain after any piece letter, which also keeps the indexes in range for
    // a text such as "N".
    if (end < at + 2 || !isFileLetter(san[end - 2]) || !isRankDigit(san[end - 1])) return NO_MOVE;
    // Squares count from a1 = 0 along the ranks, so e4 is 4 + 8 x 3 = 28.
    const int to = (san[end - 2] - 'a') + 8 * (san[end - 1] - '1');

    // Between the piece and the to square: an optional from file and rank, a capture sign, a dash.
    int fromFile = -1, fromRank = -1;
    // In "Nbxd7" the b sets fromFile to 1 and the x is skipped. A file is accepted only before a
    // rank, and each only once.
    for (size_t i = at; i < end - 2; ++i) {
        char c = san[i];
        if (isFileLetter(c) && fromFile < 0 && fromRank < 0)
            fromFile = c - 'a';
        else if (isRankDigit(c) && fromRank < 0)
            fromRank = c - '1';
        else if (c != 'x' && c != ':' && c != '-')
            return NO_MOVE;
    }

    Move found = NO_MOVE;
    for (const ScoredMove *entry = g.legalMoves; !isListEnd(*entry); ++entry) {
        // Entries marked illegal remain in the list, so they must be passed over here.
        if (isMarkedIllegal(*entry)) continue;
        const Move move = entry->move;
        const int from = moveFrom(move);
        if (moveTo(move) != to) continue;
        const int moving = g.workPosition.pieceKind[g.workPosition.board[from]];
        const bool pawn = moving == WHITE_PAWN || moving == BLACK_PAWN;
        // Without a piece letter only a pawn of either colour will do.
        if (kind >= 0 ? moving != kind : !pawn) continue;
        // Castling is matched only by its own notation above, never as a king move to its target
        // square.
        if (moveKind(move) == MOVE_CASTLE_KINGSIDE || moveKind(move) == MOVE_CASTLE_QUEENSIDE) continue;
        if (fromFile >= 0 && fileOf(from) != fromFile) continue;
        if (fromRank >= 0 && rankOf(from) != fromRank) continue;
        // A promoting move needs the matching letter, and any other move needs none, for which
        // promotion stays 0.
        if (isPromotion(move) ? moveKind(move) != promotion : promotion != 0) continue;
        if (found != NO_MOVE) return NO_MOVE;  // ambiguous
        found = move;
    }
    return found;
}
