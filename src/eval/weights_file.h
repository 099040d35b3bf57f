// The weights table as a text file: one entry a line, its name and then its values ("name v1 v2 ..."),
// blanks between; "#" starts a comment that runs to the end of the line. A file gives every entry
// exactly once, each with all its values, each value a whole number in the entry's range.
#pragma once

#include <string>

#include "eval/evaluation_weights.h"

// The table in the file's text: a heading comment per group, the entries in the table's order.
std::string formatWeights(const EvaluationWeights &weights);
// Reads a file's text into the weights; refused (the weights unchanged, the reason in error, naming the
// line) unless the text gives every entry rightly.
bool parseWeights(const std::string &text, EvaluationWeights &weights, std::string &error);

// The same through a file. A name without a folder that is not found where the process runs is looked
// for beside the engine, then in the installed engine's data folder (<prefix>/share/torvane). False
// with the reason (naming the file) in error, the weights unchanged.
bool readWeightsFile(const std::string &name, EvaluationWeights &weights, std::string &error);
bool writeWeightsFile(const std::string &path, const EvaluationWeights &weights);
