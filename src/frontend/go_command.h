// Starting a search: the clocks of a UCI go line, the time allocation with the fixed searches
// layered over it, and the engine thread.
#pragma once

#include <string>

#include "frontend/engine.h"

// Does nothing while a search for a reply runs, nor under xboard when the game is over; ends a
// thread that has given its reply (pondering); otherwise leaves force mode and starts the engine
// thread.
void goCommand(Engine &engine, const std::string &line);
