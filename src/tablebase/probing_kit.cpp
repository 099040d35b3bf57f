#include "tablebase/probing_kit.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <vector>

#ifdef TORVANE_HAVE_GAVIOTA
#include <gtb-probe.h>
#endif

namespace {

// Men of one side other than its king, counted in the counters' order.
enum { MEN_PAWNS, MEN_KNIGHTS, MEN_BISHOPS, MEN_ROOKS, MEN_QUEENS, MEN_KINDS };
using SideMen = std::array<int, MEN_KINDS>;

struct KitTable {
    SideMen men[2];    // the table's first side, then the other
    int menCount = 0;  // kings included
    std::string name;
};

constexpr int MEN_VALUE[MEN_KINDS] = {1, 3, 3, 5, 9};
constexpr char MEN_LETTER[MEN_KINDS] = {'P', 'N', 'B', 'R', 'Q'};
// List entries of each kind in the piece lists: queens 1-3, rooks 4-6, bishops 7-9, knights 10-12,
// pawns 13-16.
constexpr int LIST_FIRST[MEN_KINDS] = {13, 10, 7, 4, 1};
constexpr int LIST_END[MEN_KINDS] = {17, 13, 10, 7, 4};

int menTotal(const SideMen &m) {
    int total = 0;
    for (int c : m) total += c;
    return total;
}

int menValue(const SideMen &m) {
    int value = 0;
    for (int k = 0; k < MEN_KINDS; ++k) value += m[k] * MEN_VALUE[k];
    return value;
}

// Orders sides by material, then by number of men, then queens first down to pawns.
int compareSides(const SideMen &a, const SideMen &b) {
    if (menValue(a) != menValue(b)) return menValue(a) > menValue(b) ? 1 : -1;
    if (menTotal(a) != menTotal(b)) return menTotal(a) > menTotal(b) ? 1 : -1;
    for (int k = MEN_QUEENS; k >= MEN_PAWNS; --k)
        if (a[k] != b[k]) return a[k] > b[k] ? 1 : -1;
    return 0;
}

std::string sideName(const SideMen &m) {
    std::string s = "K";
    for (int k = MEN_QUEENS; k >= MEN_PAWNS; --k) s.append(m[k], MEN_LETTER[k]);
    return s;
}

int sideKey(const SideMen &m) { return m[0] | m[1] << 2 | m[2] << 4 | m[3] << 6 | m[4] << 8; }

struct TableSet {
    KitTable table[KIT_TABLE_COUNT + 1];      // entry 0 unused
    std::unordered_map<int, int> byMaterial;  // White's key * 1024 + Black's key -> signed number
};

// Every material with 1 to 3 men besides the kings, the stronger side first, numbered by men count
// and then from the strongest material down. King and two pawns against king and pawn is moved to
// number 36, the first of the 5-man tables, where the index special case expects it.
TableSet buildTableSet() {
    std::vector<SideMen> sides;
    for (int p = 0; p <= 3; ++p)
        for (int n = 0; n + p <= 3; ++n)
            for (int b = 0; b + n + p <= 3; ++b)
                for (int r = 0; r + b + n + p <= 3; ++r)
                    for (int q = 0; q + r + b + n + p <= 3; ++q) sides.push_back({p, n, b, r, q});
    std::sort(sides.begin(), sides.end(), [](const SideMen &a, const SideMen &b) { return compareSides(a, b) > 0; });

    std::vector<KitTable> list;
    for (int total = 1; total <= KIT_MAX_MEN - 2; ++total)
        for (const SideMen &first : sides)
            for (const SideMen &second : sides)
                if (menTotal(first) + menTotal(second) == total && compareSides(first, second) >= 0) {
                    KitTable t;
                    t.men[0] = first;
                    t.men[1] = second;
                    t.menCount = total + 2;
                    t.name = sideName(first) + sideName(second);
                    list.push_back(t);
                }
    auto kppkp = std::find_if(list.begin(), list.end(), [](const KitTable &t) { return t.name == "KPPKP"; });
    KitTable moved = *kppkp;
    list.erase(kppkp);
    list.insert(list.begin() + 35, moved);

    TableSet set;
    for (int i = 0; i < static_cast<int>(list.size()) && i < KIT_TABLE_COUNT; ++i) {
        int number = i + 1;
        set.table[number] = list[i];
        int a = sideKey(list[i].men[0]), b = sideKey(list[i].men[1]);
        set.byMaterial[a * 1024 + b] = number;
        if (a != b) set.byMaterial[b * 1024 + a] = -number;
    }
    return set;
}

const TableSet &tables() {
    static const TableSet set = buildTableSet();
    return set;
}

bool registered[KIT_TABLE_COUNT + 1];

// The value cache lives in the block handed over by kitSetCache: one word per entry holding the
// probe's key and its value, so that positions met again skip the library.
uint64_t *cacheWords = nullptr;
int cacheBits = 0;
constexpr uint64_t CACHE_VALID = 1ull << 63;
constexpr uint64_t CACHE_KEY_MASK = (1ull << 43) - 1;
constexpr int CACHE_VALUE_SHIFT = 43;
constexpr int INDEX_BITS = 34;  // five 6-bit squares and the en-passant file
constexpr int EP_SHIFT = 30;

uint64_t cacheKey(int table, int side, int64_t index) {
    return static_cast<uint64_t>(index) | static_cast<uint64_t>(side) << INDEX_BITS |
           static_cast<uint64_t>(table) << (INDEX_BITS + 1);
}

uint64_t *cacheSlot(uint64_t key) { return cacheWords + ((key * 0x9E3779B97F4A7C15ull) >> (64 - cacheBits)); }

bool validTable(int table) { return table >= 1 && table <= KIT_TABLE_COUNT; }

#ifdef TORVANE_HAVE_GAVIOTA
const char **libraryPaths = nullptr;
bool libraryOn = false;
bool libraryCacheOn = false;

std::vector<std::string> splitPath(const std::string &path) {
    std::vector<std::string> dirs;
    std::string current;
    for (char c : path) {
        if (c == ',' || c == ';') {
            if (!current.empty()) dirs.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) dirs.push_back(current);
    if (dirs.empty()) dirs.push_back(".");
    return dirs;
}

// A table file is named by its material in lower case, "kqkr.gtb", followed by ".cpN" for the
// compression scheme N (1 to 4); returns the table number and the scheme, or 0.
int parseTableFile(const std::string &fileName, int &scheme) {
    std::size_t dot = fileName.find(".gtb");
    if (dot == std::string::npos) return 0;
    std::string suffix = fileName.substr(dot + 4);
    if (suffix.empty()) {
        scheme = 0;
    } else if (suffix.size() == 4 && suffix.compare(0, 3, ".cp") == 0 && suffix[3] >= '1' && suffix[3] <= '4') {
        scheme = suffix[3] - '0';
    } else {
        return 0;
    }
    std::string sig = fileName.substr(0, dot);
    if (sig.size() < 2 || sig[0] != 'k') return 0;
    int32_t counters[10] = {};
    int side = 0;
    for (std::size_t i = 1; i < sig.size(); ++i) {
        const char *letters = "pnbrq";
        if (sig[i] == 'k') {
            if (side == 1) return 0;
            side = 1;
            continue;
        }
        const char *found = std::strchr(letters, sig[i]);
        if (found == nullptr) return 0;
        ++counters[side * 5 + (found - letters)];
    }
    if (side != 1) return 0;
    int t = kitLookupTable(counters);
    return t < 0 ? -t : t;
}

// The library lists what it could not set up in its initialisation text: lines with "FAILED" or
// "NOT passed". Piece counts for which no file was found fail there too; those are no error.
void printLibraryErrors(const char *info, const bool *haveMen, FreeText &notices) {
    if (info == nullptr) return;
    const char *line = info;
    while (*line != '\0') {
        const char *end = std::strchr(line, '\n');
        std::string text = end ? std::string(line, end) : std::string(line);
        line = end ? end + 1 : line + text.size();
        if (text.find("FAILED") == std::string::npos && text.find("NOT passed") == std::string::npos) continue;
        int men = 0;
        std::size_t pc = text.find("-pc)");
        if (pc != std::string::npos && pc > 0) men = text[pc - 1] - '0';
        if (men >= 3 && men <= KIT_MAX_MEN && !haveMen[men]) continue;
        std::size_t start = text.find_first_not_of(" \t");
        notices.printf("*** %s", start == std::string::npos ? "" : text.c_str() + start);
    }
}
#endif

}  // namespace

int kitInitialise(const std::string &path, FreeText &notices) {
    kitCloseFiles();
#ifdef TORVANE_HAVE_GAVIOTA
    // The library reads one compression scheme; take the one with the most tables, the newest
    // scheme on a tie.
    constexpr int SCHEMES = 5;
    static bool found[SCHEMES][KIT_TABLE_COUNT + 1];
    std::memset(found, 0, sizeof found);
    std::vector<std::string> dirs;
    for (const std::string &dir : splitPath(path)) {
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) {
            notices.printf("*** tablebase directory not found: %s", dir.c_str());
            continue;
        }
        // The library builds each file name in a buffer of its own fixed size: a longer directory
        // would overrun it, so it is passed over.
        if (dir.size() + 32 > static_cast<std::size_t>(tb_MAXPATHLEN)) {
            notices.printf("*** tablebase directory path too long: %.60s...", dir.c_str());
            continue;
        }
        dirs.push_back(dir);
        for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            int scheme = 0;
            int t = parseTableFile(it->path().filename().string(), scheme);
            if (t != 0) found[scheme][t] = true;
        }
    }
    int best = -1, bestCount = 0;
    for (int s = SCHEMES - 1; s >= 0; --s) {
        int count = static_cast<int>(std::count(found[s] + 1, found[s] + KIT_TABLE_COUNT + 1, true));
        if (count > bestCount) best = s, bestCount = count;
    }
    if (best < 0) {
        std::fflush(stdout);
        return 0;
    }

    libraryPaths = tbpaths_init();
    for (const std::string &dir : dirs) libraryPaths = tbpaths_add(libraryPaths, dir.c_str());
    const char *info = tb_init(1, best, libraryPaths);
    libraryOn = true;

    bool haveMen[KIT_MAX_MEN + 1] = {};
    for (int t = 1; t <= KIT_TABLE_COUNT; ++t)
        if (found[best][t]) haveMen[tables().table[t].menCount] = true;
    printLibraryErrors(info, haveMen, notices);

    // Tables of a piece count that the library could not set up cannot be read.
    unsigned available = tb_availability();
    int maxMen = 0;
    for (int t = 1; t <= KIT_TABLE_COUNT; ++t) {
        int men = tables().table[t].menCount;
        registered[t] = found[best][t] && (available & (1u << (2 * (men - 3)))) != 0;
        if (registered[t]) maxMen = std::max(maxMen, men);
    }
    std::fflush(stdout);
    return maxMen;
#else
    (void)path;
    (void)notices;
    return 0;
#endif
}

void kitSetCache(void *block, std::size_t bytes) {
    cacheWords = nullptr;
    cacheBits = 0;
    std::size_t entries = bytes / sizeof(uint64_t);
    if (block != nullptr && entries > 0) {
        while ((std::size_t{2} << cacheBits) <= entries) ++cacheBits;
        std::memset(block, 0, (std::size_t{1} << cacheBits) * sizeof(uint64_t));
        cacheWords = static_cast<uint64_t *>(block);
    }
#ifdef TORVANE_HAVE_GAVIOTA
    if (!libraryOn) return;
    if (cacheWords == nullptr) {
        if (libraryCacheOn) tbcache_done();
        libraryCacheOn = false;
        return;
    }
    libraryCacheOn = (libraryCacheOn ? tbcache_restart(bytes, 0) : tbcache_init(bytes, 0)) != 0;
#endif
}

void kitCloseFiles() {
#ifdef TORVANE_HAVE_GAVIOTA
    if (libraryCacheOn) tbcache_done();
    libraryCacheOn = false;
    if (libraryOn) tb_done();
    libraryOn = false;
    if (libraryPaths != nullptr) libraryPaths = tbpaths_done(libraryPaths);
    libraryPaths = nullptr;
#endif
    std::fill(std::begin(registered), std::end(registered), false);
    cacheWords = nullptr;
    cacheBits = 0;
}

int kitLookupTable(const int32_t *counters) {
    int keys[2] = {0, 0};
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < MEN_KINDS; ++k) {
            int c = counters[side * MEN_KINDS + k];
            if (c < 0 || c > 3) return 0;
            keys[side] |= c << (2 * k);
        }
    const auto &map = tables().byMaterial;
    auto it = map.find(keys[0] * 1024 + keys[1]);
    return it == map.end() ? 0 : it->second;
}

bool kitTableAvailable(int table, int side) {
    // A Gaviota file holds both sides to move.
    return validTable(table) && (side == 0 || side == 1) && registered[table];
}

int64_t kitIndex(int table, int, const int32_t *firstList, const int32_t *secondList, int epSquare, bool exchanged) {
    if (!validTable(table)) return -1;
    const KitTable &t = tables().table[table];
    const int32_t *lists[2] = {firstList, secondList};
    int64_t index = 0;
    int shift = 0;
    for (int s = 0; s < 2; ++s) {
        const int32_t *list = lists[s];
        if (list[0] < 0 || list[0] > 63) return -1;
        index |= static_cast<int64_t>(exchanged ? list[0] ^ 56 : list[0]) << shift;
        shift += 6;
        for (int k = MEN_QUEENS; k >= MEN_PAWNS; --k) {
            int count = 0;
            for (int e = LIST_FIRST[k]; e < LIST_END[k]; ++e) {
                int sq = list[e];
                if (sq == -1) continue;
                if (sq < 0 || sq > 63) return -1;
                index |= static_cast<int64_t>(exchanged ? sq ^ 56 : sq) << shift;
                shift += 6;
                ++count;
            }
            if (count != t.men[s][k]) return -1;
        }
    }
    if (epSquare >= 0 && epSquare < 64) index |= static_cast<int64_t>((epSquare & 7) + 1) << EP_SHIFT;
    return index;
}

int kitCodeValue(KitOutcome outcome, unsigned plies) {
    switch (outcome) {
        case KIT_DRAW:
            return 0;
        case KIT_WIN:
            return 127 - static_cast<int>(std::min((plies + 1) / 2, 126u));
        case KIT_LOSS:
            return static_cast<int>(std::min(plies / 2, 125u)) - 126;
        default:
            return KIT_VALUE_UNKNOWN;
    }
}

int kitValue(int table, int side, int64_t index) {
    if (!kitTableAvailable(table, side) || index < 0 || index >= (int64_t{1} << INDEX_BITS)) return KIT_VALUE_UNKNOWN;
    uint64_t key = cacheKey(table, side, index);
    if (cacheWords != nullptr) {
        uint64_t word = *cacheSlot(key);
        if ((word & CACHE_VALID) && (word & CACHE_KEY_MASK) == key)
            return static_cast<int8_t>(static_cast<uint8_t>(word >> CACHE_VALUE_SHIFT));
    }
#ifdef TORVANE_HAVE_GAVIOTA
    if (!libraryCacheOn) return KIT_VALUE_UNKNOWN;
    const KitTable &t = tables().table[table];
    unsigned squares[2][KIT_MAX_MEN + 1];
    unsigned char pieces[2][KIT_MAX_MEN + 1];
    static constexpr unsigned char LIBRARY_PIECE[MEN_KINDS] = {tb_PAWN, tb_KNIGHT, tb_BISHOP, tb_ROOK, tb_QUEEN};
    uint64_t occupied = 0;
    int shift = 0;
    for (int s = 0; s < 2; ++s) {
        int n = 0;
        auto place = [&](unsigned char piece) {
            unsigned sq = static_cast<unsigned>(index >> shift) & 63;
            shift += 6;
            // Two men on one square, or a pawn on the first or last rank, is no position.
            if (occupied >> sq & 1) return false;
            if (piece == tb_PAWN && (sq < 8 || sq >= 56)) return false;
            occupied |= 1ull << sq;
            squares[s][n] = sq;
            pieces[s][n] = piece;
            ++n;
            return true;
        };
        if (!place(tb_KING)) return KIT_VALUE_UNKNOWN;
        for (int k = MEN_QUEENS; k >= MEN_PAWNS; --k)
            for (int c = 0; c < t.men[s][k]; ++c)
                if (!place(LIBRARY_PIECE[k])) return KIT_VALUE_UNKNOWN;
        squares[s][n] = tb_NOSQUARE;
        pieces[s][n] = tb_NOPIECE;
    }
    if (shift < EP_SHIFT && ((index >> shift) & ((int64_t{1} << (EP_SHIFT - shift)) - 1)) != 0)
        return KIT_VALUE_UNKNOWN;
    // The en-passant target lies behind the pawn that just made its double step.
    unsigned epFile = static_cast<unsigned>(index >> EP_SHIFT) & 15;
    unsigned epSquare = tb_NOSQUARE;
    if (epFile > 8) return KIT_VALUE_UNKNOWN;
    if (epFile != 0) epSquare = (epFile - 1) + (side == 0 ? 40 : 16);

    unsigned info = tb_UNKNOWN, plies = 0;
    int ok = tb_probe_hard(side == 0 ? tb_WHITE_TO_MOVE : tb_BLACK_TO_MOVE, epSquare, tb_NOCASTLE, squares[0],
                           squares[1], pieces[0], pieces[1], &info, &plies);
    if (!ok) return KIT_VALUE_UNKNOWN;
    KitOutcome outcome = KIT_UNKNOWN;
    if (info == tb_DRAW)
        outcome = KIT_DRAW;
    else if (info == tb_WMATE)
        outcome = side == 0 ? KIT_WIN : KIT_LOSS;
    else if (info == tb_BMATE)
        outcome = side == 1 ? KIT_WIN : KIT_LOSS;
    int value = kitCodeValue(outcome, plies);
    if (cacheWords != nullptr)
        *cacheSlot(key) = CACHE_VALID | key | static_cast<uint64_t>(static_cast<uint8_t>(value)) << CACHE_VALUE_SHIFT;
    return value;
#else
    return KIT_VALUE_UNKNOWN;
#endif
}

int kitTableNumber(const std::string &name) {
    for (int t = 1; t <= KIT_TABLE_COUNT; ++t)
        if (tables().table[t].name == name) return t;
    return 0;
}

std::string kitTableName(int table) { return validTable(table) ? tables().table[table].name : std::string(); }

bool kitHasLibrary() {
#ifdef TORVANE_HAVE_GAVIOTA
    return true;
#else
    return false;
#endif
}
