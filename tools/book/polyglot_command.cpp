// from-polyglot: walks the positions a Polyglot book reaches from the start and writes their moves
// as book records.
//
// The engine draws a record's moves by slots in a table (1 to 11 each, from the score percentage),
// so the Polyglot weights are turned into slot counts in the same proportions: the five heaviest
// moves at most, and of those only the ones heavy enough to earn a slot of their own. A move that
// gets none is left out rather than given one, which would have it played far more often than the
// book plays it.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "book/book_record.h"
#include "book_commands.h"
#include "book_writer.h"
#include "command_support.h"
#include "draw_slots.h"
#include "polyglot_book.h"

namespace {

struct Walk {
    explicit Walk(Game &played) : game(played) {}
    Game &game;
    PolyglotBook book;
    long maxPly = 24;
    BookTallies tallies;
    std::unordered_map<std::string, long> shallowestPly;
    std::set<std::string> tooLong;
    long unmatched = 0;
    long leftOut = 0;  // played moves without a slot of their own, or beyond the record's five
};

void recordMoves(Walk &walk, const std::string &key, const std::vector<PolyglotMove> &moves) {
    std::vector<uint64_t> weights;
    for (const PolyglotMove &m : moves) {
        if (m.weight == 0) continue;  // the book's way of saying "never play this"
        if (weights.size() == static_cast<size_t>(BOOK_ENTRY_COUNT)) {
            ++walk.leftOut;
            continue;
        }
        weights.push_back(m.weight);
    }
    std::vector<int> slots = drawSlots(weights);
    for (size_t i = 0; i < slots.size(); ++i) {  // moves come heaviest first, as the weights
        if (slots[i] == 0) {
            ++walk.leftOut;
            continue;
        }
        MoveTally tally = tallyForSlots(slots[i], weights[i]);
        tallyMove(walk.tallies, key, moves[i].move, tally.games, tally.halfPoints);
    }
}

void walkFrom(Walk &walk, long ply) {
    Game &game = walk.game;
    if (ply >= walk.maxPly) return;
    std::string key = positionKey(game);
    auto seen = walk.shallowestPly.find(key);
    if (seen != walk.shallowestPly.end() && seen->second <= ply) return;
    bool firstVisit = seen == walk.shallowestPly.end();
    walk.shallowestPly[key] = ply;

    std::vector<PolyglotMove> moves = polyglotMoves(walk.book, game, firstVisit ? &walk.unmatched : nullptr);
    if (moves.empty()) return;
    if (firstVisit) {
        if (key.size() > static_cast<size_t>(BOOK_KEY_MAX_LENGTH))
            walk.tooLong.insert(key);
        else
            recordMoves(walk, key, moves);
    }
    // Every move the book knows leads on, also those it would never play or that got no slot: the
    // opponent may play them.
    for (const PolyglotMove &m : moves) {
        MoveStatus status = playMove(game, m.move);
        if (status < 0 || status == MOVE_NEEDS_PROMOTION) continue;
        walkFrom(walk, ply + 1);
        takeBack(game);
    }
}

}  // namespace

int runFromPolyglot(Game &game, int argc, char **argv) {
    Walk walk(game);
    if (!takeNumberOption(argc, argv, "--max-ply", walk.maxPly)) return failWith("--max-ply needs a number");
    if (argc != 2) return failWith("from-polyglot needs an output file and a Polyglot book");
    const char *outName = argv[0];
    if (!readPolyglotBook(argv[1], walk.book)) return failWith(std::string("cannot read ") + argv[1]);
    if (walk.book.trailingBytes != 0)
        std::fprintf(stderr, "torvane-book: warning: %s ends in %ld bytes that are no whole entry\n", argv[1],
                     walk.book.trailingBytes);

    newGame(game);
    refreshLegalMoves(game);
    walkFrom(walk, 0);

    long written = writeBook(outName, walk.tallies, 1);
    if (written < 0) return failWith(std::string("cannot write ") + outName);
    std::printf("polyglot entries read: %zu\n", walk.book.entries.size());
    std::printf("positions visited within %ld plies: %zu, skipped as too long for a key: %zu\n", walk.maxPly,
                walk.shallowestPly.size(), walk.tooLong.size());
    if (walk.unmatched > 0) std::printf("book moves that are not legal in their position: %ld\n", walk.unmatched);
    std::printf("played moves left out as too rare for a draw slot: %ld\n", walk.leftOut);
    std::printf("positions written: %ld to %s\n", written, outName);
    return 0;
}
