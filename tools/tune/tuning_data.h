// The tuner's data files: one labelled position a line, "FEN | result | castled", the result 1, 0.5
// or 0 for White's win, a draw or Black's win, castled the wings the sides have castled on ("K", "Q"
// for White, "k", "q" for Black, "-" for none), which the evaluation weighs and a FEN cannot say.
#pragma once

#include <string>
#include <vector>

struct TuningPosition {
    std::string fen;
    double result;
    std::string castled;  // "" for none
};

std::string formatTuningLine(const TuningPosition &position);
// The colour mirror: the board turned across its middle rank with the colours exchanged, the other
// side to move, the result seen from the other side and the castled wings exchanged. Its score is
// the position's negated, so a fit on both halves keeps each weight of White equal to Black's.
TuningPosition mirroredPosition(const TuningPosition &position);
// False for a line that is not "FEN | result | castled" with such a result and wings (the last field
// may be left out).
bool parseTuningLine(const std::string &line, TuningPosition &position);
// Every line of the file but blank ones and "#" comments; false with the line in error otherwise.
bool readTuningFile(const std::string &path, std::vector<TuningPosition> &positions, std::string &error);
