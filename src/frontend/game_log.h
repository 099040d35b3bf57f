// The game log beside the command path: game headers, every move with the engine's score and
// principal variation, and the interface's result texts.
#pragma once

#include <cstdint>
#include <string>

#include "board/game.h"
#include "search/principal_variation.h"

// The variation as last written to the log, so that an unchanged one is not written twice.
extern Move loggedVariation[PV_LENGTH];

// Opens "<command path>.log" for appending; without it the program runs on and logs nothing.
void openGameLog(const char *commandPath);
void closeGameLog();
void flushGameLog();

void writeLogHeader();
// One move line, before the move is played on the game; a result word is accepted (low 16 bits).
// The engine's own moves ask for the score and variation.
void logMove(const Game &g, int32_t move, bool withVariation);
void logResultText(const char *text);

// Log text of a score, ending in one blank: " " for no score, "+INF ", "-MAT3 ", "+0.25 ".
std::string scoreText(int score);
// The score and the published display variation, or nothing when it was logged already.
std::string variationText();
