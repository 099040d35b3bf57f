#include "tuning_data.h"

#include <fstream>

std::string formatTuningLine(const TuningPosition &position) {
    const char *result = position.result == 1 ? "1" : position.result == 0 ? "0" : "0.5";
    return position.fen + " | " + result;
}

bool parseTuningLine(const std::string &line, TuningPosition &position) {
    const size_t bar = line.rfind('|');
    if (bar == std::string::npos) return false;
    std::string fen = line.substr(0, bar), result = line.substr(bar + 1);
    while (!fen.empty() && fen.back() == ' ') fen.pop_back();
    const size_t first = result.find_first_not_of(' ');
    const size_t last = result.find_last_not_of(" \r");
    if (fen.empty() || first == std::string::npos) return false;
    result = result.substr(first, last - first + 1);
    if (result == "1")
        position.result = 1;
    else if (result == "0.5")
        position.result = 0.5;
    else if (result == "0")
        position.result = 0;
    else
        return false;
    position.fen = fen;
    return true;
}

bool readTuningFile(const std::string &path, std::vector<TuningPosition> &positions, std::string &error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        if (line.find_first_not_of(" \r") == std::string::npos || line[0] == '#') continue;
        TuningPosition p;
        if (!parseTuningLine(line, p)) {
            error = path + ":" + std::to_string(number) + ": not \"FEN | result\": " + line;
            return false;
        }
        positions.push_back(p);
    }
    return true;
}
