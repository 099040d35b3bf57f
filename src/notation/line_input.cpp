/*
 * Collects bytes up to a newline or the stream's end; an empty line still returns true.
 */
#include "notation/line_input.h"

bool readLine(std::FILE *input, std::string &line) {
    line.clear();
    int c;
    bool any = false;
    while ((c = std::getc(input)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}
