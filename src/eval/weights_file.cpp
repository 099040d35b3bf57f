/*
 * Turns the weights table into text and back, both ways driven by the entries of weightsEntries(),
 * so names, counts and ranges come from one place. entryValues gives the numbers of one entry
 * inside a table, for reading or for writing. Parsing fills a private copy and hands it over only
 * after the whole text has passed. The file functions wrap the text ones and add the file's name
 * to the reason.
 */
#include "eval/weights_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/module_directory.h"

std::string formatWeights(const EvaluationWeights &weights) {
    std::string out = "# Torvane evaluation weights: name and values, a pawn being 400\n";
    const char *group = "";
    for (const WeightsEntry &entry : weightsEntries()) {
        // Compares the text of the group names, so a heading comes at each change of group;
        // entries of one group share a heading only while they stand together in the table.
        if (std::strcmp(entry.group, group) != 0) {
            group = entry.group;
            out += "\n# ";
            out += group;
            out += "\n";
        }
        out += entry.name;
        for (int32_t value : entryValues(weights, entry)) {
            out += ' ';
            out += std::to_string(value);
        }
        out += "\n";
    }
    return out;
}

namespace {

// Exact, case-sensitive search. The pointer leads into the table itself, which lets parseWeights
// turn it into an index.
const WeightsEntry *entryNamed(const std::string &name) {
    for (const WeightsEntry &entry : weightsEntries())
        if (name == entry.name) return &entry;
    return nullptr;
}

// A whole number, optionally signed, and nothing else.
bool wholeNumber(const std::string &word, long long &value) {
    if (word.empty()) return false;
    // strtoll sets errno on overflow but does not reset it on success, so an old value would
    // refuse a good number. "-12" passes; "12x" and "1.5" stop before the end of the word and
    // fail.
    errno = 0;
    char *end = nullptr;
    value = std::strtoll(word.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && end != word.c_str();
}

}  // namespace

bool parseWeights(const std::string &text, EvaluationWeights &weights, std::string &error) {
    EvaluationWeights read = weights;
    const auto entries = weightsEntries();
    // The line on which each entry was given; lines count from 1, so 0 means not yet.
    std::vector<int> givenOn(entries.size(), 0);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto refuse = [&](const std::string &why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        const size_t comment = line.find('#');
        // Cut before the words are split: a line holding only a comment has no name and is
        // skipped, though still counted.
        if (comment != std::string::npos) line.erase(comment);
        std::istringstream words(line);
        std::string name;
        if (!(words >> name)) continue;
        const WeightsEntry *entry = entryNamed(name);
        if (entry == nullptr) return refuse("unknown entry " + name);
        const size_t index = static_cast<size_t>(entry - entries.data());
        if (givenOn[index] != 0)
            return refuse(name + " given again (first on line " + std::to_string(givenOn[index]) + ")");
        givenOn[index] = number;
        std::vector<std::string> values;
        for (std::string word; words >> word;) values.push_back(word);
        if (static_cast<int>(values.size()) != entry->count)
            return refuse(name + " takes " + std::to_string(entry->count) + " values, not " +
                          std::to_string(values.size()));
        const auto target = entryValues(read, *entry);
        for (size_t i = 0; i < values.size(); ++i) {
            long long value = 0;
            if (!wholeNumber(values[i], value)) return refuse(name + ": " + values[i] + " is not a whole number");
            // Checked while the value is still 64 bits wide, so the narrowing below cannot wrap a
            // huge number into the range.
            if (value < entry->lowest || value > entry->highest)
                return refuse(name + ": " + values[i] + " is outside " + std::to_string(entry->lowest) + ".." +
                              std::to_string(entry->highest));
            target[i] = static_cast<int32_t>(value);
        }
    }
    // A missing entry shows only at the end, so the reason carries the number of the last line
    // read.
    for (size_t i = 0; i < entries.size(); ++i)
        if (givenOn[i] == 0) return refuse("the file ends without " + std::string(entries[i].name));
    weights = read;
    return true;
}

bool readWeightsFile(const std::string &name, EvaluationWeights &weights, std::string &error) {
    std::ifstream file(name);
    // Follows the place last tried, so that a parse error names the file really opened.
    std::string path = name;
    // Beside the engine, then in the installed data folder, as the book is found.
    for (const std::string *folder : {&moduleDirectory(), &shareDirectory()}) {
        if (file || name.find('/') != std::string::npos) break;
        // Joined without a separator: the folder strings have to end in their own slash.
        path = *folder + name;
        file.clear();
        file.open(path);
    }
    if (!file) {
        error = "weights file " + name + " not found";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!parseWeights(text.str(), weights, error)) {
        error = "weights file " + path + ", " + error;
        return false;
    }
    return true;
}

bool writeWeightsFile(const std::string &path, const EvaluationWeights &weights) {
    std::ofstream file(path);
    file << formatWeights(weights);
    return static_cast<bool>(file);
}
