// The options that "uci" advertises and "setoption" sets: each is named, described with the value
// in use as its default, and applied at once.
#pragma once

#include <string>

#include "frontend/engine.h"

// One "option name ... type ..." line per option.
void printUciOptions(const Engine &engine);
// "SETOPTION name <id> [value <x>]" with the case of all after the word kept. The name is matched
// in any case; an unknown one is ignored without a reply.
void setOptionCommand(Engine &engine, const std::string &line);
