// from-polyglot: walks the positions a Polyglot book reaches from the start and writes their moves
// as book records.
//
// A record's moves are drawn with weights from their score percentage (1 + tenths of it), so each
// Polyglot weight w becomes games = w (at most 32767) and halfPoints = 2 x games x w / wmax, wmax
// being the largest weight in that position: the percentage is 100 x w / wmax, the favourite
// scores 100% and gets the most draw slots.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "book/book_record.h"
#include "book/polyglot_key.h"
#include "book_commands.h"
#include "book_writer.h"

namespace {

constexpr uint64_t MAX_GAMES = 32767;  // twice it still fits the half points field

struct Walk {
    std::vector<PolyglotEntry> entries;
    long maxPly = 24;
    BookTallies tallies;
    std::unordered_map<std::string, long> shallowestPly;
    std::set<std::string> tooLong;
    long unmatched = 0;
};

bool readPolyglotBook(const char *name, std::vector<PolyglotEntry> &entries, long &trailing) {
    std::FILE *file = std::fopen(name, "rb");
    if (file == nullptr) return false;
    unsigned char bytes[POLYGLOT_ENTRY_SIZE];
    size_t got;
    while ((got = std::fread(bytes, 1, sizeof bytes, file)) == sizeof bytes) entries.push_back(decodePolyglotEntry(bytes));
    trailing = static_cast<long>(got);
    std::fclose(file);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PolyglotEntry &a, const PolyglotEntry &b) { return a.key < b.key; });
    return true;
}

void recordMoves(Walk &walk, const std::string &key, const PolyglotEntry *first, const PolyglotEntry *last) {
    uint64_t heaviest = 0;
    for (const PolyglotEntry *e = first; e != last; ++e) heaviest = std::max<uint64_t>(heaviest, e->weight);
    if (heaviest == 0) return;
    for (const PolyglotEntry *e = first; e != last; ++e) {
        if (e->weight == 0) continue;  // the book's way of saying "never play this"
        Move move = polyglotMoveToMove(game, e->move);
        if (move == 0) {
            ++walk.unmatched;
            continue;
        }
        uint64_t games = std::min<uint64_t>(e->weight, MAX_GAMES);
        uint64_t halfPoints = static_cast<uint64_t>(
            std::llround(2.0 * static_cast<double>(games) * e->weight / static_cast<double>(heaviest)));
        tallyMove(walk.tallies, key, move, games, halfPoints);
    }
}

void walkFrom(Walk &walk, long ply) {
    if (ply >= walk.maxPly) return;
    std::string key = positionKey(game);
    auto seen = walk.shallowestPly.find(key);
    if (seen != walk.shallowestPly.end() && seen->second <= ply) return;
    bool firstVisit = seen == walk.shallowestPly.end();
    walk.shallowestPly[key] = ply;

    uint64_t polyglot = polyglotKey(game);
    auto range = std::equal_range(walk.entries.begin(), walk.entries.end(), PolyglotEntry{polyglot, 0, 0},
                                  [](const PolyglotEntry &a, const PolyglotEntry &b) { return a.key < b.key; });
    if (range.first == range.second) return;
    if (firstVisit) {
        if (key.size() > static_cast<size_t>(BOOK_KEY_MAX_LENGTH)) walk.tooLong.insert(key);
        else recordMoves(walk, key, &*range.first, &*range.first + (range.second - range.first));
    }
    // Every move the book knows leads on, also those it would never play: the opponent may.
    std::vector<Move> moves;
    for (auto e = range.first; e != range.second; ++e) {
        Move move = polyglotMoveToMove(game, e->move);
        if (move != 0 && std::find(moves.begin(), moves.end(), move) == moves.end()) moves.push_back(move);
    }
    for (Move move : moves) {
        int status = playMove(game, move);
        if (status < 0 || status == MOVE_NEEDS_PROMOTION) continue;
        walkFrom(walk, ply + 1);
        takeBack(game);
    }
}

}  // namespace

int runFromPolyglot(int argc, char **argv) {
    Walk walk;
    if (!takeNumberOption(argc, argv, "--max-ply", walk.maxPly)) return failWith("--max-ply needs a number");
    if (argc != 2) return failWith("from-polyglot needs an output file and a Polyglot book");
    const char *outName = argv[0];
    long trailing = 0;
    if (!readPolyglotBook(argv[1], walk.entries, trailing)) return failWith(std::string("cannot read ") + argv[1]);
    if (trailing != 0)
        std::fprintf(stderr, "torvane-book: warning: %s ends in %ld bytes that are no whole entry\n", argv[1], trailing);

    newGame(game);
    refreshLegalMoves(game);
    walkFrom(walk, 0);

    long written = writeBook(outName, walk.tallies, 1);
    if (written < 0) return failWith(std::string("cannot write ") + outName);
    std::printf("polyglot entries read: %zu\n", walk.entries.size());
    std::printf("positions visited within %ld plies: %zu, skipped as too long for a key: %zu\n", walk.maxPly,
                walk.shallowestPly.size(), walk.tooLong.size());
    if (walk.unmatched > 0) std::printf("book moves that are not legal in their position: %ld\n", walk.unmatched);
    std::printf("positions written: %ld to %s\n", written, outName);
    return 0;
}
