/*
 * Gathers move counts per position in memory and then turns them into fixed-size book records.
 * Tallying adds to a position's total and to the played move's own counts; writing sorts the
 * positions by that total, filters and ranks the moves of each, and squeezes the counts into 16
 * bits. The order of the output depends on the counts, keys and moves alone, not on the hash map's
 * iteration order.
 */
#include "book_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "book/book_record.h"

namespace {

struct Candidate {
    Move move;
    MoveTally tally;
};

bool morePlayed(const Candidate &a, const Candidate &b) {
    if (a.tally.games != b.tally.games) return a.tally.games > b.tally.games;
    if (a.tally.halfPoints != b.tally.halfPoints) return a.tally.halfPoints > b.tally.halfPoints;
    // The last tie-break gives equal moves a fixed order, so the same ones make the cut each time.
    return a.move < b.move;
}

// Counts above what the record holds are scaled down together, keeping the score ratio.
BookEntry toEntry(const Candidate &c) {
    // For example, 100,000 games with 150,000 half points become 43,690 games and 65,535 half
    // points, still 1.5 a game. The division below needs games above 0, which writeBook ensures by
    // dropping moves without games.
    uint64_t games = c.tally.games, halfPoints = c.tally.halfPoints;
    uint64_t largest = std::max(games, halfPoints);
    if (largest > 0xFFFF) {
        // Games rounded down, half points from the games kept: the score stays as it was, and
        // neither goes past 65,535.
        uint64_t scaledGames = games * 0xFFFF / largest;
        if (scaledGames == 0) scaledGames = 1;
        halfPoints = static_cast<uint64_t>(std::llround(static_cast<double>(halfPoints) *
                                                        static_cast<double>(scaledGames) / static_cast<double>(games)));
        games = scaledGames;
        // Needed when games was raised from 0 to 1, since the half points then no longer shrink in
        // proportion.
        if (halfPoints > 0xFFFF) halfPoints = 0xFFFF;
    }
    return BookEntry{static_cast<uint16_t>(games), static_cast<uint16_t>(halfPoints),
                     static_cast<uint16_t>(c.move.code())};
}

}  // namespace

void tallyMove(BookTallies &tallies, const std::string &key, Move move, uint64_t games, uint64_t halfPoints) {
    PositionTally &position = tallies[key];
    position.games += games;
    MoveTally &tally = position.moves[move];
    tally.games += games;
    tally.halfPoints += halfPoints;
}

long writeBook(const char *path, const BookTallies &tallies, uint64_t minGames) {
    std::vector<const BookTallies::value_type *> order;
    order.reserve(tallies.size());
    for (const auto &item : tallies) order.push_back(&item);
    std::sort(order.begin(), order.end(), [](const auto *a, const auto *b) {
        if (a->second.games != b->second.games) return a->second.games > b->second.games;
        return a->first < b->first;
    });

    std::FILE *file = std::fopen(path, "wb");
    if (file == nullptr) return -1;
    long written = 0;
    bool failed = false;
    std::vector<Candidate> candidates;
    for (const auto *item : order) {
        // A longer key is left out whole, as a shortened one would name another position. The copy
        // below takes the terminating zero as well.
        if (item->first.size() > static_cast<size_t>(BOOK_KEY_MAX_LENGTH)) continue;
        candidates.clear();
        for (const auto &[move, tally] : item->second.moves)
            if (tally.games >= minGames && tally.games > 0) candidates.push_back({move, tally});
        if (candidates.empty()) continue;
        std::sort(candidates.begin(), candidates.end(), morePlayed);
        BookRecord record{};
        std::memcpy(record.key, item->first.c_str(), item->first.size() + 1);
        for (size_t i = 0; i < candidates.size() && i < static_cast<size_t>(BOOK_ENTRY_COUNT); ++i)
            record.entries[i] = toEntry(candidates[i]);
        unsigned char bytes[BOOK_RECORD_SIZE];
        encodeBookRecord(record, bytes);
        if (std::fwrite(bytes, 1, sizeof bytes, file) != sizeof bytes) failed = true;
        ++written;
    }
    // Closing flushes buffered bytes, so a write error may first show here.
    if (std::fclose(file) != 0) failed = true;
    return failed ? -1 : written;
}
