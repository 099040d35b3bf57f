// The xboard side of the command loop beyond the game itself: the feature negotiation, the
// options it offers, and the user's questions (hint, book).
#pragma once

#include <string>

#include "frontend/engine.h"

// The answer to "protover 2": the features between "done=0" and "done=1", the options inside.
void protoverCommand(const Configuration &config);
// "OPTION NAME=VALUE" after the case step (upper case).
void optionCommand(Engine &engine, const std::string &line);
// "CORES N": the threads that search from the next search on.
void coresCommand(Engine &engine, const std::string &line);
// "Hint: M" with the reply the engine expects, when it has one; nothing otherwise.
void hintCommand(Engine &engine);
// The book's moves for the game's position, each with how often the engine plays it, each on a
// line that begins with a blank, then an empty line.
void bookCommand(Engine &engine);
