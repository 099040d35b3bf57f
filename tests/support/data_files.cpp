/*
 * Locates the test data and parses its perft and mate files, one case per line. A file that fails
 * to open is reported as a test failure and yields an empty list.
 */
#include "data_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

std::string dataFile(const std::string &name) { return std::string(TORVANE_TEST_DATA) + "/" + name; }

std::vector<PerftCase> readPerftFile(const std::string &name) {
    std::vector<PerftCase> cases;
    std::ifstream in(dataFile(name));
    EXPECT_TRUE(in.good()) << name;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        PerftCase c;
        const size_t semicolon = line.find(';');
        std::string head = line.substr(0, semicolon);
        while (!head.empty() && head.back() == ' ') head.pop_back();
        if (head.rfind("moves ", 0) == 0)
            c.moves = head.substr(6);
        else
            c.fen = head;
        // Each data line must contain a semicolon, as substr throws when given npos.
        std::istringstream rest(line.substr(semicolon));
        std::string token;
        while (rest >> token)
            if (token[0] == 'D') {
                // In "; D1 20 ; D2 400" the lone semicolons are skipped and 20 and 400 are
                // collected in file order, whatever number follows the D.
                uint64_t n;
                rest >> n;
                c.counts.push_back(n);
            }
        cases.push_back(c);
    }
    return cases;
}

std::vector<MateCase> readMateFile(const std::string &name) {
    std::vector<MateCase> cases;
    std::ifstream in(dataFile(name));
    EXPECT_TRUE(in.good()) << name;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        MateCase c;
        // The first four fields of an EPD line are the FEN without its counters.
        size_t at = 0;
        // Each pass steps over one more space, so the FEN taken below ends in a space, ready for
        // the counters.
        for (int field = 0; field < 4; ++field) at = line.find(' ', at) + 1;
        c.fen = line.substr(0, at) + "0 1";
        const size_t dm = line.find("dm ");
        // stoi stops at the first character that is not a digit, such as a closing semicolon.
        c.moves = std::stoi(line.substr(dm + 3));
        const size_t c9 = line.find("c9 \"");
        // The move ends at a space or at the closing quote, so only the first of several is kept.
        c.firstMove = line.substr(c9 + 4, line.find_first_of(" \"", c9 + 4) - (c9 + 4));
        cases.push_back(c);
    }
    return cases;
}

std::string gaviotaThreeManTables() {
#ifdef TORVANE_GAVIOTA_TABLES
    return std::string(TORVANE_GAVIOTA_TABLES) + "/gtb4";
#else
    // An empty path tells the caller that the build names no tables.
    return "";
#endif
}
