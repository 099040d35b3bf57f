// Counts the leaf nodes of the move tree below a position with the rules generator and prints them
// per root move, for comparison with another engine's perft divide. The last three plies are played
// on square sets, with the rules generator's moves and legality, and the last one is counted there
// rather than listed.
//
//   torvane-perft [--search] [--chess960] DEPTH [startpos | fen FEN...] [moves M1 M2 ...]
//
// With --search the counts are made with the search's own generation, play and take-back instead;
// a checking build then compares every node with a full recomputation. With --chess960 the FEN's
// castling field and the moves are read, and the moves written, as UCI_Chess960 has them (castling
// as the king taking its own rook).

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/game.h"
#include "board/move_generator.h"
#include "board/perft.h"
#include "notation/fen.h"
#include "notation/move_text.h"
#include "search/search_perft.h"
#include "tool_main.h"

namespace {

int fail(const std::string &message) {
    std::fprintf(stderr, "torvane-perft: %s\n", message.c_str());
    return 2;
}

bool parseDepth(const char *text, int &depth) {
    char *end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 12) return false;
    depth = static_cast<int>(value);
    return true;
}

}  // namespace

int toolMain(int argc, char **argv) {
    bool searchMode = false, chess960 = false;
    for (; argc > 1 && argv[1][0] == '-' && argv[1][1] == '-'; --argc, ++argv) {
        if (std::strcmp(argv[1], "--search") == 0)
            searchMode = true;
        else if (std::strcmp(argv[1], "--chess960") == 0)
            chess960 = true;
        else
            return fail(std::string("unknown option: ") + argv[1]);
    }
    if (argc < 2)
        return fail("usage: torvane-perft [--search] [--chess960] DEPTH [startpos | fen FEN...] [moves M1 M2 ...]");
    int depth = 0;
    if (!parseDepth(argv[1], depth)) return fail(std::string("depth must be a number from 1 to 12: ") + argv[1]);

    int at = 2;
    std::string fen;
    bool fromFen = false;
    if (at < argc && std::strcmp(argv[at], "startpos") == 0) {
        ++at;
    } else if (at < argc && std::strcmp(argv[at], "fen") == 0) {
        fromFen = true;
        for (++at; at < argc && std::strcmp(argv[at], "moves") != 0; ++at) {
            if (!fen.empty()) fen += ' ';
            fen += argv[at];
        }
        if (fen.empty()) return fail("fen needs a position");
    }
    std::vector<std::string> moves;
    if (at < argc && std::strcmp(argv[at], "moves") == 0)
        for (++at; at < argc; ++at) moves.emplace_back(argv[at]);
    if (at < argc) return fail(std::string("unexpected argument: ") + argv[at]);

    ScopedGame scoped;
    Game &game = scoped.game;
    game.castlingRooks.chess960 = chess960;
    if (fromFen && readFen(game, fen.c_str()) != 0) return fail("refused position: " + fen);
    for (const std::string &text : moves) {
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        Move move = parseGameMove(buffer.data(), game);
        MoveStatus status = move == NO_MOVE ? MOVE_NOT_LEGAL : playMove(game, move);
        if (status < 0 || status == MOVE_NEEDS_PROMOTION) return fail("illegal move: " + text);
    }

    // Chess960's divide is written as UCI_Chess960 writes moves, for comparison with Stockfish's.
    auto writeMove = [&](Move move, char *text) {
        if (chess960)
            formatMoveUci(move, text, game.castlingRooks);
        else
            formatMoveCoord(move, text);
    };
    auto start = std::chrono::steady_clock::now();
    uint64_t total = 0;
    if (searchMode) {
        static PerftDivideEntry entries[MAX_MOVES];
        int count = 0;
        std::string failure;
        total = searchPerftDivide(game.workPosition, game.sideToMove, depth, rootIncomingMove(game), entries, count,
                                  &failure);
        if (!failure.empty()) {
            std::fprintf(stderr, "torvane-perft: the search's incremental state differs %s\n", failure.c_str());
            return 1;
        }
        for (int i = 0; i < count; ++i) {
            char text[8];
            writeMove(entries[i].move, text);
            std::printf("%s: %" PRIu64 "\n", text, entries[i].leaves);
        }
        std::printf("\nNodes searched: %" PRIu64 "\n", total);
        std::fflush(stdout);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "time %.3f s, %.0f nodes per second\n", seconds,
                     seconds > 0 ? static_cast<double>(total) / seconds : 0.0);
        return 0;
    }
    MoveList replies;
    const int side = game.sideToMove;
    for (const ScoredMove *entry = game.legalMoves; !isListEnd(*entry); ++entry) {
        if (isMarkedIllegal(*entry)) continue;
        const Move move = entry->move;
        uint64_t leaves = 1;
        if (depth > 1) {
            Position child = game.workPosition;
            playAndList(side, replies, move, child);
            leaves = countLeavesBulk(replies, child, 1 - side, depth - 1);
        }
        char text[8];
        writeMove(move, text);
        std::printf("%s: %" PRIu64 "\n", text, leaves);
        total += leaves;
    }
    std::printf("\nNodes searched: %" PRIu64 "\n", total);
    std::fflush(stdout);

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double rate = seconds > 0 ? static_cast<double>(total) / seconds : 0.0;
    std::fprintf(stderr, "time %.3f s, %.0f nodes per second\n", seconds, rate);
    return 0;
}
