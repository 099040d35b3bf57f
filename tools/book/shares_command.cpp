// shares: how often the engine plays each move of a position from a book made from a Polyglot book,
// beside how often the Polyglot book itself plays it (its weight over the position's total).
//
// The engine's shares are exact: every random value the engine can draw is put through its own
// choice.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "book/book_choice.h"
#include "book/book_file.h"
#include "book/book_record.h"
#include "book_commands.h"
#include "command_support.h"
#include "platform/random.h"
#include "polyglot_book.h"

namespace {

struct Row {
    Move move;
    uint64_t weight = 0;
    int slots = 0;  // 0: not in the record
    long draws = 0;
};

Row &rowFor(std::vector<Row> &rows, Move move) {
    for (Row &row : rows)
        if (unmarkedMove(row.move) == unmarkedMove(move)) return row;
    rows.push_back(Row{move});
    return rows.back();
}

double percent(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

}  // namespace

int runShares(Game &game, int argc, char **argv) {
    if (argc < 2) return failWith("shares needs a Polyglot book and a book file");
    PolyglotBook polyglot;
    if (!readPolyglotBook(argv[0], polyglot)) return failWith(std::string("cannot read ") + argv[0]);
    const char *bookName = argv[1];
    std::string error = setUpPosition(game, argc - 2, argv + 2);
    if (!error.empty()) return failWith(error);

    std::string key = positionKey(game);
    BookRecord record;
    bool found = false;
    error = lookUpRecord(bookName, game, record, found);
    if (!error.empty()) return failWith(error);

    std::vector<Row> rows;
    uint64_t weightSum = 0;
    for (const PolyglotMove &m : polyglotMoves(polyglot, game)) {
        rowFor(rows, m.move).weight = m.weight;
        weightSum += m.weight;
    }
    int slotSum = 0;
    if (found) {
        for (int i = 0; i < bookEntryCount(record); ++i) {
            int slots = bookEntryWeight(record.entries[i]);
            rowFor(rows, Move(record.entries[i].move)).slots = slots;
            slotSum += slots;
        }
        for (int r = 0; r <= RANDOM_MAX; ++r) {
            Move move = bookMoveForDraw(key.c_str(), record, r);
            if (move != NO_MOVE) ++rowFor(rows, move).draws;
        }
    }

    std::printf("position: %s\n", key.c_str());
    if (!found) std::printf("not in the book: the engine searches\n");
    std::printf("%-7s %7s %9s %7s %8s\n", "move", "weight", "polyglot", "slots", "engine");
    constexpr double DRAWS = RANDOM_MAX + 1.0;
    double gap = 0;
    for (const Row &row : rows) {
        double polyglotShare = percent(static_cast<double>(row.weight), static_cast<double>(weightSum));
        double engineShare = percent(static_cast<double>(row.draws), DRAWS);
        gap += std::abs(polyglotShare - engineShare);
        std::string slots = row.slots > 0 ? std::to_string(row.slots) + "/" + std::to_string(slotSum) : "-";
        std::printf("%-7s %7llu %8.2f%% %7s %7.2f%%\n", moveText(row.move).c_str(),
                    static_cast<unsigned long long>(row.weight), polyglotShare, slots.c_str(), engineShare);
    }
    if (found && key.compare(0, INITIAL_BOARD_LENGTH, INITIAL_BOARD_TEXT) == 0)
        std::printf("the engine plays e2e4 or d2d4 here (60:40), whatever the record holds\n");
    // Half the summed gaps: the share of the engine's choices that would have to go to another move
    // for it to choose as the Polyglot book does.
    if (found && weightSum > 0) std::printf("moves chosen otherwise than the Polyglot book: %.2f%%\n", gap / 2);
    return 0;
}
