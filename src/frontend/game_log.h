// The game log beside the command path: game headers, every move with the engine's score and
// principal variation, and the interface's result texts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "board/game.h"
#include "search/search_context.h"

struct GameLog {
    std::FILE *file = nullptr;  // none: the program runs on and logs nothing
    // The variation as last written to the log, so that an unchanged one is not written twice.
    Move loggedVariation[PV_LENGTH] = {};
};

// Opens "<command path>.log" for appending; when the executable's folder is not writable, or that
// file does not open, "<last word of the command>.log" in the user's data folder
// (~/.local/share/torvane/) instead.
void openGameLog(GameLog &log, const char *commandPath);
void closeGameLog(GameLog &log);
void flushGameLog(GameLog &log);

void writeLogHeader(GameLog &log);
// The variant tag of a game that is not the normal one ("Chess960"), after its header.
void logVariant(GameLog &log, const char *variant);
// One move line, before the move is played on the game.
// The engine's own moves give the context whose score and variation go with them; nullptr for none.
void logMove(GameLog &log, const Game &g, Move move, SearchContext *variation);
void logResultText(GameLog &log, const char *text);

// Log text of a score, ending in one blank: " " for no score, "+INF ", "-MAT3 ", "+0.25 ".
std::string scoreText(int score);
// The context's score and published display variation, or nothing when the log has it already.
std::string variationText(GameLog &log, SearchContext &context);
