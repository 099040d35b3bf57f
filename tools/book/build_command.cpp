// build: counts the moves played in PGN games, position by position, into a book file.
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "book/book_record.h"
#include "book_commands.h"
#include "book_writer.h"
#include "command_support.h"
#include "pgn_reader.h"
#include "san_move.h"

namespace {

constexpr long PROGRESS_EVERY = 10000;

// The three reasons for skipping exclude each other, so their sum is the number of games skipped.
// tooLong holds keys rather than a count, so that a position met in many games is reported once.
struct BuildCounts {
    long gamesRead = 0;
    long setUp = 0;
    long noResult = 0;
    long badMove = 0;
    std::set<std::string> tooLong;
};

// Half points White scored: 2, 1 or 0; -1 when the game has no result.
int whiteHalfPoints(const std::string &result) {
    if (result == "1-0") return 2;
    if (result == "1/2-1/2") return 1;
    if (result == "0-1") return 0;
    return -1;
}

// Gives, for instance, "game 3 at games.pgn:41", with the players in brackets after the number
// when at least one of them is named.
std::string gameName(const PgnGame &pgn, const char *fileName) {
    std::string name = "game " + std::to_string(pgn.number);
    if (!pgn.white.empty() || !pgn.black.empty()) name += " (" + pgn.white + " - " + pgn.black + ")";
    return name + " at " + fileName + ":" + std::to_string(pgn.firstLine);
}

// Replays the game up to the ply limit and counts its moves; false (and nothing counted) when one
// of them cannot be played.
bool countGame(Game &game, const PgnGame &pgn, const char *fileName, int whitePoints, long maxPly, BookTallies &tallies,
               BuildCounts &counts) {
    newGame(game);
    refreshLegalMoves(game);
    // Moves are collected here and tallied only after the whole replay, so a bad move late in the
    // game leaves the tallies untouched. Moves past the limit are not looked at, and a bad one
    // there does not reject the game.
    std::vector<std::pair<std::string, Move>> played;
    std::vector<int> moverPoints;
    for (size_t ply = 0; ply < pgn.moves.size() && static_cast<long>(ply) < maxPly; ++ply) {
        const std::string &san = pgn.moves[ply];
        Move move = matchSanMove(game, san);
        // The key and the side to move belong to the position before the move, so both are read
        // before playMove changes the game.
        std::string key = positionKey(game);
        int mover = game.sideToMove;
        MoveStatus status = move == NO_MOVE ? MOVE_NOT_LEGAL : playMove(game, move);
        if (status < 0 || status == MOVE_NEEDS_PROMOTION) {
            // Ply counts from 0: ply 4 is reported as "3." and ply 5 as "3...".
            std::fprintf(stderr, "torvane-book: warning: %s skipped: move %zu%s \"%s\" is illegal or unreadable\n",
                         gameName(pgn, fileName).c_str(), ply / 2 + 1, mover == WHITE ? "." : "...", san.c_str());
            return false;
        }
        played.emplace_back(std::move(key), move);
        // Points are kept from the mover's side: when Black wins, whitePoints is 0, so White's
        // moves get 0 and Black's get 2.
        moverPoints.push_back(mover == WHITE ? whitePoints : 2 - whitePoints);
    }
    // A game that comes back to a position counts there once per move.
    std::set<std::pair<std::string, Move>> counted;
    for (size_t i = 0; i < played.size(); ++i) {
        if (played[i].first.size() > static_cast<size_t>(BOOK_KEY_MAX_LENGTH)) {
            counts.tooLong.insert(played[i].first);
            continue;
        }
        // The pair is what counts once: a different move from the repeated position is still
        // tallied, and adds to that position's total again.
        if (!counted.insert(played[i]).second) continue;
        tallyMove(tallies, played[i].first, played[i].second, 1, static_cast<uint64_t>(moverPoints[i]));
    }
    return true;
}

}  // namespace

int runBuild(Game &game, int argc, char **argv) {
    // By default the first 12 moves of each side are counted, and a move needs two games to enter
    // the book.
    long maxPly = 24, minGames = 2;
    if (!takeNumberOption(argc, argv, "--max-ply", maxPly)) return failWith("--max-ply needs a number");
    if (!takeNumberOption(argc, argv, "--min-games", minGames)) return failWith("--min-games needs a number");
    if (argc < 2) return failWith("build needs an output file and at least one PGN file");
    const char *outName = argv[0];
    // All inputs are opened before any is read, so a missing file ends the run before the long
    // count starts and before the output file is touched.
    std::vector<std::FILE *> inputs;
    for (int i = 1; i < argc; ++i) {
        std::FILE *file = std::fopen(argv[i], "rb");
        if (file == nullptr) {
            for (std::FILE *f : inputs) std::fclose(f);
            return failWith(std::string("cannot read ") + argv[i]);
        }
        inputs.push_back(file);
    }

    BookTallies tallies;
    BuildCounts counts;
    for (size_t i = 0; i < inputs.size(); ++i) {
        // The output name is argv[0], so input i has its name at argv[i + 1].
        const char *fileName = argv[i + 1];
        PgnReader reader;
        reader.file = inputs[i];
        PgnGame pgn;
        while (readPgnGame(reader, pgn)) {
            ++counts.gamesRead;
            if (counts.gamesRead % PROGRESS_EVERY == 0)
                std::fprintf(stderr, "torvane-book: %ld games read, %zu positions\n", counts.gamesRead, tallies.size());
            int whitePoints = whiteHalfPoints(pgn.result);
            // The order decides which reason is counted: a set-up game without a result counts as
            // set up only. countGame is reached only with 0, 1 or 2 points, which its unsigned
            // tallies rely on.
            if (pgn.hasFen)
                ++counts.setUp;
            else if (whitePoints < 0)
                ++counts.noResult;
            else if (!countGame(game, pgn, fileName, whitePoints, maxPly, tallies, counts))
                ++counts.badMove;
        }
        std::fclose(inputs[i]);
    }

    long written = writeBook(outName, tallies, static_cast<uint64_t>(minGames));
    if (written < 0) return failWith(std::string("cannot write ") + outName);
    long skipped = counts.setUp + counts.noResult + counts.badMove;
    std::printf("games read: %ld\n", counts.gamesRead);
    std::printf("games skipped: %ld (set-up position %ld, no result %ld, illegal or unreadable move %ld)\n", skipped,
                counts.setUp, counts.noResult, counts.badMove);
    // Keys that are too long never enter the tallies, so the two sizes add up to the distinct
    // positions seen. Fewer may be written, as a position without a move that reaches minGames
    // gets no record.
    std::printf("positions seen: %zu, skipped as too long for a key: %zu\n", tallies.size() + counts.tooLong.size(),
                counts.tooLong.size());
    std::printf("positions written: %ld to %s\n", written, outName);
    return 0;
}
