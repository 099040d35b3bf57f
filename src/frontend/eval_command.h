// "eval": the evaluation of the game's position term by term, for White and for Black, with the
// stage, as the search's evaluation makes it with the engine's weights.
#pragma once

#include "frontend/engine.h"

void evalCommand(Engine &engine);
