/*
 * Splits PGN text into games in one forward pass, character by character, with a single character
 * of read-ahead. Each call of readPgnGame collects one game and stops at its result marker, at the
 * next game's first tag or at the end of the input. The file position, line count and read-ahead
 * live in PgnReader, so the same reader must be passed for all games of a file.
 */
#include "pgn_reader.h"

#include <cctype>

namespace {

// Lines are counted only when a character comes from the file, so a newline that was pushed back
// is not counted twice.
int nextChar(PgnReader &r) {
    int c;
    if (r.pending >= 0) {
        c = r.pending;
        r.pending = -1;
    } else {
        c = std::getc(r.file);
        if (c == '\n') ++r.line;
    }
    return c;
}

// There is one slot: a second push before the next read would lose the first character.
void pushBack(PgnReader &r, int c) { r.pending = c; }

void skipToLineEnd(PgnReader &r) {
    int c;
    do c = nextChar(r);
    while (c != EOF && c != '\n');
}

// Reads [Name "Value"] after its opening bracket.
void readTag(PgnReader &r, std::string &name, std::string &value) {
    // Each loop also stops at a newline, so a tag without its closing quote or bracket does not
    // swallow the lines after it.
    int c = nextChar(r);
    while (c == ' ' || c == '\t') c = nextChar(r);
    while (c != EOF && c != ']' && c != '"' && !std::isspace(c)) {
        name += static_cast<char>(c);
        c = nextChar(r);
    }
    while (c != EOF && c != '"' && c != ']' && c != '\n') c = nextChar(r);
    if (c == '"') {
        for (c = nextChar(r); c != EOF && c != '"' && c != '\n'; c = nextChar(r)) {
            // The character after a backslash is taken as it is, so an escaped quote does not end
            // the value.
            if (c == '\\') c = nextChar(r);
            if (c == EOF) break;
            value += static_cast<char>(c);
        }
    }
    while (c != EOF && c != ']' && c != '\n') c = nextChar(r);
}

bool isResultToken(const std::string &token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

// A movetext token without its move number ("12." or "12..." before the move).
std::string withoutMoveNumber(const std::string &token) {
    // "12.Nf3" becomes "Nf3" and "12..." becomes empty. "0-0" begins with a digit too, but no dot
    // follows, so it comes back whole.
    size_t i = 0;
    while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) ++i;
    if (i == 0 || i == token.size() || token[i] != '.') return token;
    while (i < token.size() && token[i] == '.') ++i;
    return token.substr(i);
}

}  // namespace

bool readPgnGame(PgnReader &r, PgnGame &game) {
    game = PgnGame{};
    bool started = false, inMoves = false;
    int variationDepth = 0;
    bool lineStart = true;
    for (;;) {
        int c = nextChar(r);
        if (c == EOF) break;
        if (lineStart && c == '%') {  // escape line
            skipToLineEnd(r);
            continue;
        }
        lineStart = c == '\n';
        if (std::isspace(c)) continue;
        if (c == '{') {  // comment, to its closing brace
            do c = nextChar(r);
            while (c != EOF && c != '}');
            continue;
        }
        if (c == ';') {
            skipToLineEnd(r);
            // The skip has already consumed the newline, so the flag is set by hand.
            lineStart = true;
            continue;
        }
        if (c == '[' && variationDepth == 0) {
            if (inMoves) {  // a new game's tags: the last one had no result marker
                // The bracket goes back so that the next call sees this tag from its start.
                pushBack(r, c);
                break;
            }
            if (!started) {
                started = true;
                // The reader counts newlines passed, so the current line is one more.
                game.firstLine = r.line + 1;
            }
            std::string name, value;
            readTag(r, name, value);
            lineStart = true;
            if (name == "White")
                game.white = value;
            else if (name == "Black")
                game.black = value;
            else if (name == "Result")
                game.resultTag = value;
            else if (name == "FEN")
                game.hasFen = true;
            continue;
        }
        // Blank space and comments do not get this far, so a file's trailing comment does not make
        // an empty extra game.
        if (!started) {
            started = true;
            game.firstLine = r.line + 1;
        }
        inMoves = true;
        if (c == '(') {
            ++variationDepth;
            continue;
        }
        if (c == ')') {
            if (variationDepth > 0) --variationDepth;
            continue;
        }
        std::string token(1, static_cast<char>(c));
        for (c = nextChar(r); c != EOF && !std::isspace(c) && c != '{' && c != '(' && c != ')' && c != ';';
             c = nextChar(r))
            token += static_cast<char>(c);
        // The character that ended the token may open a comment or variation, as in "e4{good}", so
        // the main loop must see it again.
        if (c != EOF) pushBack(r, c);
        // This comes before the result test, so a "*" inside a variation does not end the game.
        if (variationDepth > 0 || token[0] == '$') continue;
        if (isResultToken(token)) {
            game.result = token;
            break;
        }
        token = withoutMoveNumber(token);
        // Annotation signs written apart from their move belong to it.
        if (token.empty() || token == "e.p." || token.find_first_not_of("!?+#") == std::string::npos) continue;
        game.moves.push_back(token);
    }
    if (!started) return false;
    // A "*" marker is not empty, so it stands even when the Result tag names a winner.
    if (game.result.empty()) game.result = game.resultTag;
    game.number = ++r.gamesStarted;
    return true;
}
