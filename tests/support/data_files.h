// The files under tests/data and their readers: perft counts and mate problems.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The path of a file under tests/data.
std::string dataFile(const std::string &name);

// The folder of the 3-man Gaviota tables the build found, or "" without them.
std::string gaviotaThreeManTables();

// A line of a perft file ("FEN ; D1 n ; D2 n ..." or "moves M1 M2 ... ; D1 n ..."): the set-up and
// the leaf counts by depth.
struct PerftCase {
    std::string fen;               // empty: from the start position
    std::string moves;             // coordinate moves from the start position, when fen is empty
    std::vector<uint64_t> counts;  // counts[d - 1] for depth d
};

// Every case of a perft file under tests/data (comments and blank lines skipped).
std::vector<PerftCase> readPerftFile(const std::string &name);

// A mate problem of an EPD file: "dm N" and the first move of the solution in its "c9" field.
struct MateCase {
    std::string fen;  // the EPD's four fields with the counters "0 1"
    int moves;
    std::string firstMove;
};

std::vector<MateCase> readMateFile(const std::string &name);
