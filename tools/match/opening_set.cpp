/*
 * Turns an EPD or PGN file, or no file at all, into the list of openings in their order of use.
 * Positions and moves from a file are tried on an Arbiter; a line or game it rejects, or that is
 * already decided there, is counted as skipped. loadOpenings picks the source and the format,
 * shuffles a file's openings when asked and only then rotates them, so the start number counts
 * within the shuffled order.
 */
#include "opening_set.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <sstream>

#include "arbiter.h"
#include "board/chess960_start.h"

namespace {

bool endsWith(const std::string &text, const std::string &tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// An EPD or FEN line: the four board fields, the counters when they follow as numbers.
std::string fenOfLine(const std::string &line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string word; fields.size() < 6 && in >> word;) fields.push_back(word);
    // The empty string is the sign for readEpd to count the line as skipped.
    if (fields.size() < 4) return "";
    auto number = [](const std::string &w) {
        return !w.empty() &&
               std::all_of(w.begin(), w.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    std::string fen = fields[0] + " " + fields[1] + " " + fields[2] + " " + fields[3];
    // An EPD line may carry operations here: with "bm e4;" neither word is all digits, so the
    // counters become "0 1".
    if (fields.size() >= 6 && number(fields[4]) && number(fields[5]))
        fen += " " + fields[4] + " " + fields[5];
    else
        fen += " 0 1";
    return fen;
}

void readEpd(std::istream &in, bool chess960, std::vector<Opening> &openings, int &skipped) {
    Arbiter board;
    board.setChess960(chess960);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        const std::string fen = fenOfLine(line);
        if (fen.empty() || !board.setUp(fen) || board.result() != GameResult::NONE) {
            ++skipped;
            continue;
        }
        // The board's own FEN is kept, not the line's text, so EPD operations never reach the
        // opening.
        openings.push_back({board.fen(), {}});
    }
}

// The main line's move texts of one game's movetext: comments, variations, NAGs, numbers and the
// result left out.
std::vector<std::string> moveTokens(const std::string &text) {
    std::vector<std::string> tokens;
    // How many variations are open; tokens are kept only at depth 0. Comments are jumped over
    // whole, so a parenthesis inside braces does not change it.
    int depth = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '{') {
            size_t close = text.find('}', i);
            i = close == std::string::npos ? text.size() : close + 1;
        } else if (c == ';') {
            size_t end = text.find('\n', i);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (c == '(') {
            ++depth;
            ++i;
        } else if (c == ')') {
            if (depth > 0) --depth;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else {
            size_t end = i;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '{' &&
                   text[end] != '(' && text[end] != ')' && text[end] != ';')
                ++end;
            std::string token = text.substr(i, end - i);
            i = end;
            if (depth > 0 || token[0] == '$') continue;
            // "12." or "12..." or "12.e4"
            size_t digits = 0;
            while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits]))) ++digits;
            // "12.e4" has two digits and its first non-dot at 3, which leaves "e4". For "12..."
            // there is no non-dot, so the erase takes the whole token.
            if (digits > 0 && digits < token.size() && token[digits] == '.') {
                token.erase(0, token.find_first_not_of('.', digits));
                if (token.empty()) continue;
            }
            if (token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*") continue;
            // What still starts with a digit is a bare move number such as "12", and is dropped,
            // unless it is castling written with zeros. The result "0-1" has already gone above.
            if (token.empty() || std::isdigit(static_cast<unsigned char>(token[0]))) {
                if (token == "0-0" || token == "0-0-0") tokens.push_back(token);
                continue;
            }
            tokens.push_back(token);
        }
    }
    return tokens;
}

void readPgn(std::istream &in, int plies, bool chess960, std::vector<Opening> &openings, int &skipped) {
    Arbiter board;
    board.setChess960(chess960);
    std::string fen = START_FEN, movetext;
    bool inGame = false;
    // Closes the game gathered so far and resets fen and movetext for the next. It runs when tags
    // follow movetext and once at the end of the input; inGame makes it do nothing when no game
    // was begun.
    auto finish = [&] {
        if (!inGame) return;
        inGame = false;
        if (!board.setUp(fen)) {
            ++skipped;
        } else {
            Opening opening{board.fen(), {}};
            bool legal = true;
            for (const std::string &token : moveTokens(movetext)) {
                // Tested before the token is looked up, so an unreadable move beyond the wanted
                // plies does not reject the game.
                if (plies > 0 && static_cast<int>(opening.moves.size()) >= plies) break;
                if (board.result() != GameResult::NONE) break;
                const Move move = board.findMove(token);
                if (move == NO_MOVE) {
                    legal = false;
                    break;
                }
                opening.moves.push_back(board.coordinate(move));
                board.play(move);
            }
            // An opening must leave a game to play.
            if (!legal || board.result() != GameResult::NONE)
                ++skipped;
            else
                openings.push_back(opening);
        }
        fen = START_FEN;
        movetext.clear();
    };
    bool inMoves = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '[') {
            // A tag after movetext belongs to the next game. The previous one must be finished
            // first, before a FEN tag overwrites the position it starts from.
            if (inMoves) {
                finish();
                inMoves = false;
            }
            inGame = true;
            if (line.compare(first, 5, "[FEN ") == 0) {
                size_t open = line.find('"'), close = line.rfind('"');
                if (open != std::string::npos && close > open) fen = line.substr(open + 1, close - open - 1);
            }
            continue;
        }
        if (first == std::string::npos) continue;
        // Movetext without any tags counts as a game too, played from START_FEN.
        inGame = true;
        inMoves = true;
        // The newline is put back because moveTokens needs it to find the end of a ";" comment.
        movetext += line + "\n";
    }
    // No tag line follows the last game, so it is closed here.
    finish();
}

}  // namespace

bool loadOpenings(const OpeningSpec &spec, std::vector<Opening> &openings, int &skipped, std::string &error) {
    openings.clear();
    skipped = 0;
    if (spec.file.empty() && spec.chess960Starts) {
        for (int number = 0; number < CHESS960_POSITIONS; ++number) openings.push_back({chess960StartFen(number), {}});
        std::mt19937_64 random(spec.seed);
        std::shuffle(openings.begin(), openings.end(), random);
        return true;
    }
    if (spec.file.empty()) {
        openings.push_back({START_FEN, {}});
        return true;
    }
    std::ifstream in(spec.file);
    if (!in) {
        error = "cannot read the openings " + spec.file;
        return false;
    }
    std::string format = spec.format;
    if (format.empty()) format = endsWith(spec.file, ".pgn") ? "pgn" : "epd";
    if (format == "pgn")
        readPgn(in, spec.plies, spec.chess960, openings, skipped);
    else
        readEpd(in, spec.chess960, openings, skipped);
    // A file whose every entry was skipped fails here as well; skipped still holds their number.
    if (openings.empty()) {
        error = "no opening in " + spec.file;
        return false;
    }
    if (spec.random) {
        std::mt19937_64 random(spec.seed);
        std::shuffle(openings.begin(), openings.end(), random);
    }
    if (spec.start > 1) {
        // The start is 1-based and wraps round: with 10 openings, start 13 gives 12 % 10 = 2, so
        // the third comes first and the first two move to the end.
        const size_t shift = static_cast<size_t>(spec.start - 1) % openings.size();
        std::rotate(openings.begin(), openings.begin() + static_cast<long>(shift), openings.end());
    }
    return true;
}
