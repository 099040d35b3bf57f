// The tuner's data files: one labelled position a line, "FEN | result", the result 1, 0.5 or 0 for
// White's win, a draw or Black's win.
#pragma once

#include <string>
#include <vector>

struct TuningPosition {
    std::string fen;
    double result;
};

std::string formatTuningLine(const TuningPosition &position);
// False for a line that is not "FEN | result" with such a result.
bool parseTuningLine(const std::string &line, TuningPosition &position);
// Every line of the file but blank ones and "#" comments; false with the line in error otherwise.
bool readTuningFile(const std::string &path, std::vector<TuningPosition> &positions, std::string &error);
