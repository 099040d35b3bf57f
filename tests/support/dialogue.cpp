/*
 * Runs a script through a fresh engine process and supplies the text helpers with which tests
 * count, split and filter what it printed.
 */
#include "dialogue.h"

#include <sstream>

int countOf(const std::string &text, const std::string &word) {
    int n = 0;
    // Moves on one character after a hit, so overlaps count: "aa" occurs twice in "aaa".
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool isXboardThinkingLine(const std::string &line) {
    return !line.empty() && line[0] >= '0' && line[0] <= '9' && line.find('\t') != std::string::npos;
}

std::string withoutThinkingLines(const std::string &text) {
    std::string kept;
    for (const std::string &line : linesOf(text))
        if (!isXboardThinkingLine(line)) kept += line + "\n";
    // Each kept line gets a newline, even a last one that had none.
    return kept;
}

std::string Dialogue::talk(const std::string &script, int timeoutMs) {
    EngineRun run = runEngine(script, dir, {}, timeoutMs);
    // Some scripts make megabytes of output: the head is enough to see what went wrong.
    EXPECT_EQ(run.status, 0) << run.out.substr(0, 4000);
    return withoutStartLines(run.out);
}
