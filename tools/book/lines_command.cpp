// lines: plays many book lines from the start, both sides out of the book, and counts the lines that
// hold a move the Polyglot book itself plays less than 1% of the time (weight below 1% of its
// position's total). With a book file the moves are the engine's own draws from it, with the
// engine's random generator; without one, the Polyglot book's weights choose, for comparison.
// A line ends where the book has no move, or at --max-ply. With --print N each line that reached N
// plies is printed as its first N moves in SAN, one line of move text each (opening sets are made so).
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "book/book_choice.h"
#include "book/book_record.h"
#include "book/opening_book.h"
#include "book_commands.h"
#include "command_support.h"
#include "notation/move_text.h"
#include "platform/random.h"
#include "polyglot_book.h"

namespace {

constexpr double RARE_SHARE = 0.01;

// The first record of each key, as the engine's scan from the start finds it.
bool readBookRecords(const char *name, std::unordered_map<std::string, BookRecord> &records) {
    std::FILE *file = std::fopen(name, "rb");
    if (file == nullptr) return false;
    unsigned char bytes[BOOK_RECORD_SIZE];
    while (std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes) {
        BookRecord record;
        decodeBookRecord(bytes, record);
        if (record.keyTerminated) records.emplace(record.key, record);
    }
    std::fclose(file);
    return true;
}

struct LineCounts {
    long lines = 0, plies = 0, withRareMove = 0, withUnknownMove = 0;
};

// The Polyglot book's share for the move about to be played in the game's position.
double polyglotShare(const std::vector<PolyglotMove> &moves, Move move) {
    uint64_t sum = 0, weight = 0;
    for (const PolyglotMove &m : moves) {
        sum += m.weight;
        if (unmarkedMove(m.move) == unmarkedMove(move)) weight = m.weight;
    }
    return sum > 0 ? static_cast<double>(weight) / static_cast<double>(sum) : 0.0;
}

}  // namespace

int runLines(Game &game, int argc, char **argv) {
    long lines = 10000, seed = 1, maxPly = 1000;
    if (!takeNumberOption(argc, argv, "--lines", lines)) return failWith("--lines needs a number");
    if (!takeNumberOption(argc, argv, "--seed", seed)) return failWith("--seed needs a number");
    if (!takeNumberOption(argc, argv, "--max-ply", maxPly)) return failWith("--max-ply needs a number");
    long print = 0;
    if (!takeNumberOption(argc, argv, "--print", print)) return failWith("--print needs a number");
    if (argc < 1 || argc > 2) return failWith("lines needs a Polyglot book and, for the engine's choice, a book file");
    PolyglotBook polyglot;
    if (!readPolyglotBook(argv[0], polyglot)) return failWith(std::string("cannot read ") + argv[0]);
    bool engine = argc == 2;
    std::unordered_map<std::string, BookRecord> records;
    if (engine && !readBookRecords(argv[1], records)) return failWith(std::string("cannot read ") + argv[1]);

    std::mt19937_64 polyglotRandom(static_cast<uint64_t>(seed));
    LineCounts counts;
    // One new game only; each line is taken back to the start instead.
    newGame(game);
    refreshLegalMoves(game);
    Random random;
    random.seed(static_cast<uint32_t>(seed));
    for (long line = 0; line < lines; ++line) {
        bool rare = false, unknown = false;
        long played = 0;
        std::string text;
        for (long ply = 0; ply < maxPly; ++ply) {
            std::vector<PolyglotMove> moves = polyglotMoves(polyglot, game);
            Move move = NO_MOVE;
            if (engine) {
                auto found = records.find(positionKey(game));
                if (found == records.end()) break;
                Move bookMove = bookMoveForDraw(found->first.c_str(), found->second, random.next());
                // The move the engine would put first in its root list.
                MoveList list;
                std::copy(std::begin(game.legalMoves), std::end(game.legalMoves), list);
                if (bookMove == NO_MOVE || !putBookMoveFirst(list, bookMove)) break;
                move = unmarkedMove(list[0]);
            } else {
                uint64_t sum = 0;
                for (const PolyglotMove &m : moves) sum += m.weight;
                if (sum == 0) break;
                uint64_t pick = std::uniform_int_distribution<uint64_t>(0, sum - 1)(polyglotRandom);
                for (const PolyglotMove &m : moves) {
                    if (pick < m.weight) {
                        move = m.move;
                        break;
                    }
                    pick -= m.weight;
                }
            }
            double share = polyglotShare(moves, move);
            if (share == 0) unknown = true;
            if (share < RARE_SHARE) rare = true;
            if (played < print) {
                if (game.sideToMove == WHITE) text += std::to_string(played / 2 + 1) + ". ";
                appendSan(text, move, game.legalMoves, game.workPosition);
            }
            MoveStatus status = playMove(game, move);
            if (status < 0 || status == MOVE_NEEDS_PROMOTION) break;
            ++counts.plies;
            ++played;
        }
        if (print > 0 && played >= print) std::printf("%s\n", text.c_str());
        for (; played > 0; --played) takeBack(game);
        ++counts.lines;
        counts.withRareMove += rare;
        counts.withUnknownMove += unknown;
    }

    if (print > 0) return 0;
    std::printf("choice: %s\n", engine ? "the engine's, from the book file" : "the Polyglot book's weights");
    std::printf("lines: %ld, plies in the book: %.2f a line\n", counts.lines,
                counts.lines > 0 ? static_cast<double>(counts.plies) / static_cast<double>(counts.lines) : 0.0);
    std::printf("lines with a move the Polyglot book plays below 1%%: %ld (%.1f%%)\n", counts.withRareMove,
                counts.lines > 0 ? 100.0 * counts.withRareMove / counts.lines : 0.0);
    if (counts.withUnknownMove > 0)
        std::printf("lines with a move the Polyglot book never plays: %ld\n", counts.withUnknownMove);
    return 0;
}
