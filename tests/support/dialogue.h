// Whole dialogues with the real engine: a fixture that feeds a script to a fresh copy of the engine
// in a scratch directory, and what the tests look for in the replies.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_process.h"

// The start position as "print" shows it.
inline constexpr const char *START_DIAGRAM =
    "TCFDRFCT\nPPPPPPPP\n........\n........\n........\n........\npppppppp\ntcfdrfct\n";

// How often the word occurs in the text.
int countOf(const std::string &text, const std::string &word);
// The text's lines, without their line ends.
std::vector<std::string> linesOf(const std::string &text);
// An xboard thinking line ("post"): depth, score, time, nodes, then the variation after a tab.
bool isXboardThinkingLine(const std::string &line);
// The text without its xboard thinking lines, whose number and content depend on how far the
// search got.
std::string withoutThinkingLines(const std::string &text);

class Dialogue : public ::testing::Test {
protected:
    // Feeds the script, closes the input and expects the engine to end cleanly; returns what it
    // printed after its start lines.
    std::string talk(const std::string &script, int timeoutMs = WAIT_MS);
    ScratchDir dir;
};
