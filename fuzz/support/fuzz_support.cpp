/*
 * Turns raw fuzz bytes into files or strings, and inspects a game for broken invariants. Each
 * check stops at the first broken rule through fuzzFail, which aborts, so code after a failed test
 * never runs. The play and take-back check joins the others: it snapshots the game, plays a move,
 * tests board and legal list, takes the move back and compares with the snapshot. It reads the
 * game's current legal list, so that list must be up to date when the check starts.
 */
#include "fuzz_support.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// The path is built on the first call only, so the suffix of later calls has no effect. The
// returned reference stays valid, but the next call replaces the file's contents.
const std::string &writeInputFile(const uint8_t *data, size_t size, const char *suffix) {
    static std::string path;
    if (path.empty()) {
        const char *tmp = std::getenv("TMPDIR");
        path = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/torvane-fuzz-" + std::to_string(getpid()) +
               suffix;
    }
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) fuzzFail("cannot write the scratch input file");
    // Opening with "wb" has already emptied the file, so an input of size 0 leaves an empty file
    // and data is not touched.
    if (size != 0 && std::fwrite(data, 1, size, file) != size) fuzzFail("short write of the scratch input file");
    std::fclose(file);
    return path;
}

std::string inputText(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::unique_ptr<char[]> exactCopy(const std::string &text) {
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    // The length comes from size(), so embedded zeros are copied too; "abc" takes exactly 4 bytes.
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

void fuzzFail(const char *what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

// Two passes are needed. If board[20] names slot 5 while pieceSquare[5] is -1, the first pass
// skips slot 5 and only the second one notices.
void checkBoardConsistent(const Game &g, const char *where) {
    char message[160];
    auto fail = [&](const char *rule) {
        std::snprintf(message, sizeof message, "%s: %s", where, rule);
        fuzzFail(message);
    };
    for (int slot = 0; slot < 32; ++slot) {
        const int square = g.workPosition.pieceSquare[slot];
        if (square == -1) continue;
        // The range test must come before the next line, which uses the square as an index.
        if (square < 0 || square > 63) fail("slot square out of range");
        if (g.workPosition.board[square] != slot) fail("slot not found on its square");
        if (g.workPosition.pieceKind[slot] < KING || g.workPosition.pieceKind[slot] > BLACK_PAWN)
            fail("kind out of range");
        // This works both ways: a king slot on the board must hold a king, and no other slot may.
        if ((slot == WHITE_KING_SLOT || slot == BLACK_KING_SLOT) != (g.workPosition.pieceKind[slot] == KING))
            fail("king kind outside a king slot");
        if (g.workPosition.pieceKind[slot] == WHITE_PAWN && (slot >= 16 || rankOf(square) == 7))
            fail("misplaced white pawn");
        if (g.workPosition.pieceKind[slot] == BLACK_PAWN && (slot < 16 || rankOf(square) == 0))
            fail("misplaced black pawn");
    }
    for (int square = 0; square < 64; ++square) {
        const int slot = g.workPosition.board[square];
        if (slot == EMPTY) continue;
        if (slot < 0 || slot > 31) fail("square holds no slot number");
        if (g.workPosition.pieceSquare[slot] != square) fail("square names a slot standing elsewhere");
    }
    // The slot loop skips -1, so a king that is off the board is caught only here.
    if (g.workPosition.pieceSquare[WHITE_KING_SLOT] < 0 || g.workPosition.pieceSquare[BLACK_KING_SLOT] < 0)
        fail("a king is missing");
    if (g.sideToMove != WHITE && g.sideToMove != BLACK) fail("side to move out of range");
}

void checkLegalList(const Game &g, const char *where) {
    char message[160];
    auto fail = [&](const char *rule) {
        std::snprintf(message, sizeof message, "%s: %s", where, rule);
        fuzzFail(message);
    };
    int i = 0;
    for (; i < MAX_MOVES && !isListEnd(g.legalMoves[i]); ++i) {
        const ScoredMove entry = g.legalMoves[i];
        // Entries marked illegal may stay in the list and are not judged; they do not end it
        // either.
        if (isMarkedIllegal(entry)) continue;
        const int from = moveFrom(entry.move), to = moveTo(entry.move);
        const int mover = g.workPosition.board[from];
        if (mover == EMPTY) fail("legal move from an empty square");
        // Slots 0 to 15 are White's and 16 to 31 Black's, so a mover in slot 20 is wrong when
        // White is to move.
        if ((mover < 16) != (g.sideToMove == WHITE)) fail("legal move of the side not to move");
        const int target = g.workPosition.board[to];
        // Castling is exempt from the own-piece rule, but not from the king rule below.
        if (target != EMPTY && (target < 16) == (mover < 16) && moveKind(entry.move) != MOVE_CASTLE_KINGSIDE &&
            moveKind(entry.move) != MOVE_CASTLE_QUEENSIDE)
            fail("legal move onto an own piece");
        if (target == WHITE_KING_SLOT || target == BLACK_KING_SLOT) fail("legal move captures a king");
    }
    if (i == MAX_MOVES) fail("legal list not terminated");
}

BoardCopy copyBoard(const Game &g) {
    BoardCopy c{};
    std::memcpy(c.pieceSquare, g.workPosition.pieceSquare, sizeof c.pieceSquare);
    std::memcpy(c.board, g.workPosition.board, sizeof c.board);
    // The kind of a slot that is off the board is replaced by -1, so a leftover value there cannot
    // make two equal boards differ.
    for (int slot = 0; slot < 32; ++slot)
        c.kindOnBoard[slot] = g.workPosition.pieceSquare[slot] >= 0 ? g.workPosition.pieceKind[slot] : -1;
    c.castling[0] = g.workPosition.castleKingside[WHITE];
    c.castling[1] = g.workPosition.castleQueenside[WHITE];
    c.castling[2] = g.workPosition.castleKingside[BLACK];
    c.castling[3] = g.workPosition.castleQueenside[BLACK];
    c.sideToMove = g.sideToMove;
    return c;
}

const char *boardDifference(const BoardCopy &a, const BoardCopy &b) {
    if (std::memcmp(a.pieceSquare, b.pieceSquare, sizeof a.pieceSquare) != 0) return "piece squares";
    if (std::memcmp(a.board, b.board, sizeof a.board) != 0) return "board";
    if (std::memcmp(a.kindOnBoard, b.kindOnBoard, sizeof a.kindOnBoard) != 0) return "piece kinds";
    if (std::memcmp(a.castling, b.castling, sizeof a.castling) != 0) return "castling states";
    if (a.sideToMove != b.sideToMove) return "side to move";
    return nullptr;
}

namespace {

struct Snapshot {
    BoardCopy board;
    int epSquare;
    int currentPly;
    std::vector<int> legal;
};

Snapshot take(const Game &g) {
    Snapshot s{};
    s.board = copyBoard(g);
    s.epSquare = g.epSquare;
    s.currentPly = g.currentPly;
    for (int i = 0; i < MAX_MOVES && !isListEnd(g.legalMoves[i]); ++i)
        if (!isMarkedIllegal(g.legalMoves[i])) s.legal.push_back(unmarkedMove(g.legalMoves[i]).code());
    // Sorting makes the comparison ignore the order of the list, while a missing or doubled move
    // still shows.
    std::sort(s.legal.begin(), s.legal.end());
    return s;
}

// When the snapshots match, differs ends up null, so callers may print it only after a false
// result.
bool same(const Snapshot &a, const Snapshot &b, const char *&differs) {
    differs = boardDifference(a.board, b.board);
    if (differs != nullptr) return false;
    if (a.currentPly != b.currentPly)
        differs = "ply";
    else if (a.legal != b.legal)
        differs = "legal moves";
    else
        return true;
    return false;
}

}  // namespace

void checkPlayAndTakeBack(Game &g, int maxMoves) {
    const Snapshot before = take(g);
    // The moves come from the snapshot because playing a move changes the game's own list.
    const std::vector<int> moves = before.legal;
    int tried = 0;
    for (int move : moves) {
        // With maxMoves 40, the loop plays 40 moves and stops at the 41st; since the codes are
        // sorted, those are the 40 lowest.
        if (tried++ == maxMoves) break;
        const int status = playMove(g, Move(move));
        // Only a negative status counts as a refusal; a move that returns any other value goes on
        // to the checks.
        if (status < 0) {
            char message[120];
            std::snprintf(message, sizeof message, "legal move %04x refused by playMove (%d)", move, status);
            fuzzFail(message);
        }
        checkBoardConsistent(g, "after playMove");
        checkLegalList(g, "after playMove");
        if (takeBack(g) != 0) fuzzFail("takeBack refused right after a move");
        checkBoardConsistent(g, "after takeBack");
        const char *differs = "";
        // Each comparison is against the state before the first move, so small changes cannot add
        // up unseen over many moves.
        if (!same(before, take(g), differs)) {
            char message[160];
            std::snprintf(message, sizeof message, "play and take back of %04x changed the %s", move, differs);
            fuzzFail(message);
        }
    }
}
