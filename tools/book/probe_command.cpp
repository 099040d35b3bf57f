// probe: shows the record a book file holds for a position.
#include <cstdio>
#include <string>

#include "book/book_choice.h"
#include "book/book_file.h"
#include "book/book_record.h"
#include "book_commands.h"
#include "command_support.h"

// Prints the position, then one row for each move of its record. Bad arguments or an unreadable
// book return 1, while a position that is not in the book is a normal answer and returns 0.
int runProbe(Game &game, int argc, char **argv) {
    if (argc < 1) return failWith("probe needs a book file");
    const char *bookName = argv[0];
    // The book name is skipped; with nothing after it the position is the normal start.
    std::string error = setUpPosition(game, argc - 1, argv + 1);
    if (!error.empty()) return failWith(error);

    std::string key = positionKey(game);
    BookRecord record;
    bool found = false;
    error = lookUpRecord(bookName, game, record, found);
    if (!error.empty()) return failWith(error);

    std::printf("position: %s\n", key.c_str());
    if (!found) {
        std::printf("not in the book\n");
        return 0;
    }
    int count = bookEntryCount(record);
    int totalWeight = 0;
    // The total is needed before the first row, since each row shows its weight against it:
    // weights 6 and 3 print as 6/9 and 3/9.
    for (int i = 0; i < count; ++i) totalWeight += bookEntryWeight(record.entries[i]);
    std::printf("%-7s %6s %11s %7s %7s\n", "move", "games", "halfPoints", "score", "weight");
    for (int i = 0; i < count; ++i) {
        const BookEntry &entry = record.entries[i];
        int weight = bookEntryWeight(entry);
        std::printf("%-7s %6u %11u %6.1f%% %4d/%d\n", moveText(Move(entry.move)).c_str(), entry.games, entry.halfPoints,
                    static_cast<double>(bookEntryPercentage(entry)), weight, totalWeight);
    }
    if (count == 0) std::printf("no moves: the engine searches\n");
    // Only the leading board part of the key is compared, so whatever follows it in the key does
    // not matter here.
    if (key.compare(0, INITIAL_BOARD_LENGTH, INITIAL_BOARD_TEXT) == 0)
        std::printf("the engine plays e2e4 or d2d4 here (60:40), whatever the record holds\n");
    return 0;
}
