// The UCI side of the command loop: the handshake, positions, the limits of "go" and new
// games (the options are in uci_options.h).
#pragma once

#include <string>

#include "frontend/engine.h"
#include "search/search_limits.h"

void uciCommand(Engine &engine);
// A line beginning with "position" (keeps its case); the game is stopped and set up anew. A FEN or
// a move that is refused refuses the whole line: "info string" names it and the game holds no
// position until the next line is accepted (a go then answers "bestmove 0000").
void positionCommand(Engine &engine, const std::string &line);
void uciNewGameCommand(Engine &engine);
void ponderHitCommand(Engine &engine);

// Reads an upper-case go line: its clocks, increment and moves to go into the Engine's clock
// settings, and the limits of the search, which are the time allocation's with "INFINITE",
// "MOVETIME", "DEPTH", "NODES", "MATE" and "SEARCHMOVES" (the legal moves named) over them. A ponder
// go holds its budgets back in the request: the interface's clock runs only from the ponderhit, and
// until then no budget counts.
SearchLimits readUciGo(Engine &engine, const std::string &line, ReplyRequest &request);
