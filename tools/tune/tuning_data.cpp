/*
 * Reads, writes and mirrors the tuner's labelled positions as text. A line is cut at its bars,
 * each field is trimmed and checked, and only a line that passes in full fills the position.
 * Mirroring works on the FEN's fields alone, without setting up a board, so it relies on a
 * well-formed FEN. Formatting and parsing agree on "-" for no castled wings, which is an empty
 * string in memory.
 */
#include "tuning_data.h"

#include <cctype>
#include <fstream>
#include <sstream>

std::string formatTuningLine(const TuningPosition &position) {
    // Any value but exactly 1 or 0 is written as a draw.
    const char *result = position.result == 1 ? "1" : position.result == 0 ? "0" : "0.5";
    return position.fen + " | " + result + " | " + (position.castled.empty() ? "-" : position.castled);
}

namespace {

char otherColour(char c) {
    // Digits have no case and pass through unchanged, so the empty-square counts of a rank
    // survive.
    return std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : char(std::toupper(c));
}

// The letters of KQkq, each of the other colour, in that order.
std::string mirroredWings(const std::string &wings) {
    // Walking KQkq and not the input keeps the usual order: "KQk" becomes "Kkq". A "-" matches
    // nothing and gives an empty string.
    std::string out;
    for (char c : std::string("KQkq"))
        if (wings.find(otherColour(c)) != std::string::npos) out += c;
    return out;
}

}  // namespace

TuningPosition mirroredPosition(const TuningPosition &position) {
    std::istringstream fields(position.fen);
    std::string board, side, castling, passant, rest;
    fields >> board >> side >> castling >> passant;
    // The rest keeps its leading space, which is why it is appended below without one.
    std::getline(fields, rest);
    std::vector<std::string> ranks;
    std::istringstream rows(board);
    for (std::string rank; std::getline(rows, rank, '/');) ranks.push_back(rank);
    std::string turned;
    // Ranks are taken last to first while the files keep their order, so a piece on e2 lands on e7
    // in the other colour.
    for (auto rank = ranks.rbegin(); rank != ranks.rend(); ++rank) {
        if (!turned.empty()) turned += '/';
        for (char c : *rank) turned += otherColour(c);
    }
    const std::string wings = mirroredWings(castling);
    // Rank 3 becomes rank 6 and the reverse: '1' + '8' - '3' is '6'. A "-" is one character long
    // and stays.
    if (passant.size() == 2) passant[1] = char('1' + '8' - passant[1]);
    std::string fen = turned;
    fen.append(side == "w" ? " b " : " w ").append(wings.empty() ? "-" : wings).append(" ").append(passant);
    fen.append(rest);
    return {fen, 1 - position.result, mirroredWings(position.castled)};
}

namespace {

std::string trimmed(const std::string &text) {
    // The carriage return is trimmed as well, so files with Windows line endings read the same.
    const size_t first = text.find_first_not_of(" \r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \r") - first + 1);
}

}  // namespace

bool parseTuningLine(const std::string &line, TuningPosition &position) {
    const size_t bar = line.find('|');
    if (bar == std::string::npos) return false;
    const size_t second = line.find('|', bar + 1);
    const std::string fen = trimmed(line.substr(0, bar));
    const std::string result =
        trimmed(line.substr(bar + 1, second == std::string::npos ? std::string::npos : second - bar - 1));
    // A missing third field counts as "-", but a bar with nothing after it leaves castled empty
    // and the line is refused.
    std::string castled = second == std::string::npos ? "-" : trimmed(line.substr(second + 1));
    if (fen.empty() || castled.empty()) return false;
    if (castled == "-") castled.clear();
    // A letter found at two places is a duplicate. A third bar in the line is refused here too,
    // since it ends up in this field.
    for (char c : castled)
        if (std::string("KQkq").find(c) == std::string::npos || castled.find(c) != castled.rfind(c)) return false;
    if (result == "1")
        position.result = 1;
    else if (result == "0.5")
        position.result = 0.5;
    else if (result == "0")
        position.result = 0;
    else
        return false;
    position.fen = fen;
    position.castled = castled;
    return true;
}

bool readTuningFile(const std::string &path, std::vector<TuningPosition> &positions, std::string &error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    // Blank and comment lines are counted as well, so the number in an error is the line's place
    // in the file. Positions read before a bad line stay in the list.
    for (long number = 1; std::getline(in, line); ++number) {
        if (line.find_first_not_of(" \r") == std::string::npos || line[0] == '#') continue;
        TuningPosition p;
        if (!parseTuningLine(line, p)) {
            error = path + ":" + std::to_string(number) + ": not \"FEN | result | castled\": " + line;
            return false;
        }
        positions.push_back(p);
    }
    return true;
}
