// The evaluation pinned by recorded numbers, as tests/bench-signature pins the search: the engine's
// terms and root preparation on the positions of the random games, their colour mirrors and a set of
// pawnless endings, and along random lines played with the search's own play and take-back, against
// tests/data/evaluation-record.txt. A change meant to alter the evaluation rewrites the record with
//     TORVANE_WRITE_EVAL_RECORD=1 build/torvane_tests --gtest_filter='EvaluationRecord*'
// (one process: the tests rewrite their parts of the file in turn) and says "Evaluation record
// rewritten" and why in its commit message; the diff shows which terms moved where. Beside the
// record, checks that need no numbers: along the lines every node's incremental fields equal a full
// recomputation and every take-back restores the board, and the mirror of every game position
// scores each term negated.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "eval/king_safety.h"
#include "eval/mobility.h"
#include "eval/pawn_structure.h"
#include "eval/pawnless_ending.h"
#include "eval/piece_patterns.h"
#include "eval_fixture.h"
#include "search/search_move_generator.h"
#include "search/search_moves.h"
#include "search/search_perft.h"

using namespace evaltest;

namespace {

const char *const RecordName = "evaluation-record.txt";
const char *const RewriteVariable = "TORVANE_WRITE_EVAL_RECORD";

// The head of the record file, written with it.
const char *const RecordHead =
    "# The evaluation's terms as the engine computes them, compared by tests/eval/evaluation_record_test.cpp.\n"
    "# A change meant to alter the evaluation rewrites this file with\n"
    "#     TORVANE_WRITE_EVAL_RECORD=1 build/torvane_tests --gtest_filter='EvaluationRecord*'\n"
    "# and says \"Evaluation record rewritten\" and why in its commit message.\n"
    "#\n"
    "# Positions are put on the board as at a search root and evaluated without the pawn cache, every\n"
    "# term whatever the stage. A line \"position N w|b\" (every seventh position of the random games in\n"
    "# perft-random-public.txt) or \"ending N w|b\" (a pawnless ending) holds its values; fields left out\n"
    "# are 0. Terms are from White's point of view, scores from the side to move's:\n"
    "#   stage material placement  the node's fields after the root preparation\n"
    "#   root    digest of the prepared node and board (kinds, values, counts, files, keys, square sets)\n"
    "#   tables  digest of the root's piece-square tables, king squares and piece counts\n"
    "#   heavy   heavyPiecesOnFile by file, White attacking / Black attacking ('?': not one value along the file)\n"
    "#   passers the leading passer squares, White/Black\n"
    "#   sorties ... endgame  what each frame term adds to base/placement/pawns/mobility/pattern\n"
    "#   sums score  the sums evaluate rounds, and its score; otherSums otherScore: for the other side to move\n"
    "#   pawnless  evaluatePawnlessEnding with a draw worth -35 to White (only without pawns)\n"
    "# The other lines hold 32-bit digests of those values, group by group: \"block N\" over fifty\n"
    "# positions of the random games from position 50 N on and their colour mirrors; \"lines START\" over\n"
    "# eight random lines of up to 60 plies from a start (\"mid N\": a middle game), where \"fields\" digests\n"
    "# the node and board fields the search keeps move by move, at every ply.\n";

// A draw's worth for the pawnless term: unlike any balance, so that a draw shows as one.
constexpr int PawnlessDrawScore = -35;

// FNV-1a over a sequence of integers, shown as 32 bits of a final mix (FNV's low bits alone follow
// the last bytes too closely).
struct Digest {
    uint64_t h = 14695981039346656037ull;
    void add(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint8_t>(v >> (8 * i));
            h *= 1099511628211ull;
        }
    }
    void add(const std::string &s) {
        for (char c : s) add(c);
        add(-1);
    }
    // A 32-bit word counts as its signed value whatever its declared type, so that the record does
    // not depend on whether a field is declared signed.
    template <typename T, size_t N>
    void addAll(const T (&values)[N]) {
        for (const T &v : values) {
            if constexpr (std::is_unsigned_v<T> && sizeof(T) == 4)
                add(static_cast<int32_t>(v));
            else
                add(static_cast<int64_t>(v));
        }
    }
    std::string hex() const {
        char text[12];
        std::snprintf(text, sizeof text, "%08x", static_cast<uint32_t>(board_identity::mix(h) >> 32));
        return text;
    }
};

// The node and board fields the search keeps in step move by move, by name.
std::string nodeFieldsDigest(const NodeState &n, const SearchBoard &b) {
    Digest d;
    d.addAll(n.castleKingside);
    d.addAll(n.castleQueenside);
    d.addAll(n.pieceCount);
    d.addAll(n.pawnCount);
    d.addAll(n.hashKey);
    d.addAll(n.pawnKey);
    for (int v : {n.gameStage, n.materialBalance, n.placementScore, n.searchPly, n.lastMove, n.halfmoveClock}) d.add(v);
    d.addAll(n.pawnFiles);
    d.addAll(n.nonPawnMaterial);
    d.addAll(b.pieceSquare);
    d.addAll(b.board);
    d.addAll(b.pieceKind);
    d.addAll(b.pieceValue);
    d.addAll(b.sideSquares);
    d.addAll(b.kindSquares);
    d.add(static_cast<int64_t>(b.identityKey));
    return d.hex();
}

// The root's tables, by name.
std::string tablesDigest(const EvaluationTables &tables) {
    Digest d;
    for (int colour = 0; colour < 2; ++colour)
        for (int kind = 0; kind < 7; ++kind) d.addAll(tables.pieceSquareTable[colour][kind]);
    d.addAll(tables.rootKingSquare);
    d.addAll(tables.rootPieceCount);
    return d.hex();
}

std::string sumsText(const EvaluationSums &s) {
    if (s.base == 0 && s.placement == 0 && s.pawns == 0 && s.mobility == 0 && s.pattern == 0) return "0";
    return std::to_string(s.base) + "/" + std::to_string(s.placement) + "/" + std::to_string(s.pawns) + "/" +
           std::to_string(s.mobility) + "/" + std::to_string(s.pattern);
}

EvaluationSums negated(const EvaluationSums &s) { return {-s.base, -s.placement, -s.pawns, -s.mobility, -s.pattern}; }

// Every term of one node, each computed whatever the stage.
struct NodeTerms {
    int development, trapped, trappedRooks, castling, queens, shelter, mobility, pawns;
    int heavy[2][64];
    int whitePasser, blackPasser;
    EvaluationSums sorties, openFiles, connectedRooks, seventhRank, passerProximity, tradeBonus, blockedPasser, endgame,
        sums, otherSums;
    int score, otherScore;
    bool pawnless;
    int pawnlessScore;
};

EvaluationSums added(auto term) {
    EvaluationSums s{0, 0, 0, 0, 0};
    term(s);
    return s;
}

NodeTerms termsOf(EvaluationState &eval, NodeState node, int side, int pawnlessDraw) {
    const SearchBoard &b = eval.board;
    classifyStage(node);
    NodeTerms t{};
    t.development = developmentPatterns(b, node);
    t.trapped = trappedPieces(b, node);
    t.trappedRooks = trappedRooks(b, node);
    t.castling = castlingState(node);
    t.queens = queensAgainstKings(b, node);
    t.shelter = kingShelterAndAttack(b, node);
    t.mobility = evaluateMobility(b);
    for (int attacker = 0; attacker < 2; ++attacker)
        for (int square = 0; square < 64; ++square)
            t.heavy[attacker][square] = heavyPiecesOnFile(b, attacker, square, node);
    int w = 0, k = 0;
    t.pawns = evaluatePawns(b, node, side, w, k);
    t.whitePasser = w;
    t.blackPasser = k;
    t.sorties = added([&](EvaluationSums &s) { addEarlySorties(b, node, s); });
    t.openFiles = added([&](EvaluationSums &s) { addOpenFiles(b, node, s); });
    t.connectedRooks = added([&](EvaluationSums &s) { addConnectedRooks(b, s); });
    t.seventhRank = added([&](EvaluationSums &s) { addSeventhRank(b, s); });
    t.passerProximity = added([&](EvaluationSums &s) { addPasserProximity(b, w, k, s); });
    t.tradeBonus = added([&](EvaluationSums &s) { addTradeBonus(eval.tables, node, t.pawns, s); });
    t.blockedPasser = added([&](EvaluationSums &s) { addBlockedPasser(b, w, k, s); });
    t.endgame = added([&](EvaluationSums &s) { addEndgameTerms(b, node, side, w, k, s); });
    NodeState n = node;
    t.sums = evaluationSums(eval, side, n);
    t.score = evaluate(eval, side, n);
    t.otherSums = evaluationSums(eval, 1 - side, n);
    t.otherScore = evaluate(eval, 1 - side, n);
    t.pawnless = node.pawnCount[WHITE] + node.pawnCount[BLACK] == 0;
    t.pawnlessScore = t.pawnless ? evaluatePawnlessEnding(b, pawnlessDraw, node) : 0;
    return t;
}

// What the colour mirror of a position scores, with the other side to move, by the symmetry of the
// terms: every term negated, the passers and the attackers exchanged, the scores the rounding of
// the mirrored sums for the other side.
NodeTerms mirrorOf(const NodeTerms &t, int side, int stage) {
    NodeTerms m = t;
    for (int *v : {&m.development, &m.trapped, &m.trappedRooks, &m.castling, &m.queens, &m.shelter, &m.mobility,
                   &m.pawns, &m.pawnlessScore})
        *v = -*v;
    for (int square = 0; square < 64; ++square)
        for (int attacker = 0; attacker < 2; ++attacker) m.heavy[attacker][square ^ 56] = t.heavy[1 - attacker][square];
    m.whitePasser = t.blackPasser == 0 ? 0 : t.blackPasser ^ 56;
    m.blackPasser = t.whitePasser == 0 ? 0 : t.whitePasser ^ 56;
    for (EvaluationSums *s : {&m.sorties, &m.openFiles, &m.connectedRooks, &m.seventhRank, &m.passerProximity,
                              &m.tradeBonus, &m.blockedPasser, &m.endgame, &m.sums, &m.otherSums})
        *s = negated(*s);
    m.score = finishEvaluation(m.sums, stage, 1 - side);
    m.otherScore = finishEvaluation(m.otherSums, stage, side);
    return m;
}

// A named value and the group whose digest it goes into.
struct Field {
    std::string name;
    int group;
    std::string value;
};
enum { PATTERNS, KING, MOBILITY, PAWNS, FRAME, SCORES, PAWNLESS, FIELDS, GROUPS };
const char *const GroupNames[GROUPS] = {"patterns", "king",   "mobility", "pawns",
                                        "frame",    "scores", "pawnless", "fields"};

std::string heavyText(const int (&heavy)[64]) {
    std::string text;
    for (int file = 0; file < 8; ++file) {
        char c = static_cast<char>('0' + heavy[file]);
        for (int rank = 1; rank < 8; ++rank)
            if (heavy[rank * 8 + file] != heavy[file]) c = '?';
        text += c;
    }
    return text;
}

std::vector<Field> fieldsOf(const NodeTerms &t) {
    auto number = [](int v) { return std::to_string(v); };
    std::vector<Field> f = {
        {"development", PATTERNS, number(t.development)},
        {"trapped", PATTERNS, number(t.trapped)},
        {"trappedRooks", PATTERNS, number(t.trappedRooks)},
        {"castling", KING, number(t.castling)},
        {"queens", KING, number(t.queens)},
        {"shelter", KING, number(t.shelter)},
        {"heavy", KING, heavyText(t.heavy[WHITE]) + "/" + heavyText(t.heavy[BLACK])},
        {"mobility", MOBILITY, number(t.mobility)},
        {"pawns", PAWNS, number(t.pawns)},
        {"passers", PAWNS, number(t.whitePasser) + "/" + number(t.blackPasser)},
        {"sorties", FRAME, sumsText(t.sorties)},
        {"openFiles", FRAME, sumsText(t.openFiles)},
        {"connectedRooks", FRAME, sumsText(t.connectedRooks)},
        {"seventhRank", FRAME, sumsText(t.seventhRank)},
        {"passerProximity", FRAME, sumsText(t.passerProximity)},
        {"tradeBonus", FRAME, sumsText(t.tradeBonus)},
        {"blockedPasser", FRAME, sumsText(t.blockedPasser)},
        {"endgame", FRAME, sumsText(t.endgame)},
        {"sums", SCORES, sumsText(t.sums)},
        {"score", SCORES, number(t.score)},
        {"otherSums", SCORES, sumsText(t.otherSums)},
        {"otherScore", SCORES, number(t.otherScore)},
    };
    if (t.pawnless) f.push_back({"pawnless", PAWNLESS, number(t.pawnlessScore)});
    return f;
}

bool isZero(const std::string &value) { return value.find_first_not_of("0/") == std::string::npos; }

// " name=value" for each field that is not 0.
std::string fieldsText(const std::vector<Field> &fields) {
    std::string text;
    for (const Field &f : fields)
        if (!isZero(f.value)) text += " " + f.name + "=" + f.value;
    return text;
}

// The fields of a record line by name; the words before the first field are its key.
std::map<std::string, std::string> parsedFields(const std::string &line, std::string &key) {
    std::map<std::string, std::string> fields;
    std::istringstream words(line);
    key.clear();
    for (std::string word; words >> word;) {
        const size_t eq = word.find('=');
        if (eq == std::string::npos)
            key += (key.empty() ? "" : " ") + word;
        else
            fields[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return fields;
}

// The fields whose values differ between two lines, as "name a instead of b" (a missing field is 0).
std::string differingFields(const std::string &have, const std::string &want) {
    std::string haveKey, wantKey;
    std::map<std::string, std::string> a = parsedFields(have, haveKey), b = parsedFields(want, wantKey);
    if (haveKey != wantKey) return "\"" + haveKey + "\" instead of \"" + wantKey + "\"";
    std::string text;
    for (auto &[name, value] : b) a.try_emplace(name, "0");
    for (auto &[name, value] : a) {
        const auto other = b.find(name);
        const std::string expected = other == b.end() ? "0" : other->second;
        if (value != expected) text += (text.empty() ? "" : ", ") + name + " " + value + " instead of " + expected;
    }
    return text;
}

// Digests of every group over many nodes.
struct GroupDigests {
    Digest groups[GROUPS];
    void add(const std::vector<Field> &fields) {
        for (const Field &f : fields) {
            groups[f.group].add(f.name);
            groups[f.group].add(f.value);
        }
    }
    std::string text() const {
        std::string t;
        for (int group = 0; group < GROUPS; ++group)
            t += std::string(" ") + GroupNames[group] + "=" + groups[group].hex();
        return t;
    }
};

// Middle games from the speed check and the bench: crowded boards with every kind of piece.
const char *const MiddleGames[] = {
    "r1bq1rk1/2pnbppp/p2p1n2/1p2p3/3PP3/1BP2N1P/PP3PP1/RNBQR1K1 w - - 1 11",
    "r1bq1rk1/pp1nbppp/2p1p3/3n2B1/2BP4/2N1PN2/PP3PPP/2RQK2R w K - 1 10",
    "r2q1rk1/1p1nbppp/p2pbn2/4p3/4P3/1NN1BP2/PPPQ2PP/2KR1B1R w - - 5 11",
    "r1bq1rk1/pppnn1bp/3p2p1/3Ppp2/2P1P3/2NN4/PP2BPPP/R1BQ1RK1 w - - 0 11",
    "r1b2rk1/pp1nqppp/2n1p3/3pP3/2pP1P2/2N2N2/PPPQ2PP/2KR1B1R w - - 0 11",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - 0 1",
};

// Pawnless endings for every branch of their term: bare kings and drawn material, equal material,
// mates with heavy pieces, two bishops, bishop and knight on either colour, promotions to come, and
// more pieces than the ending's stage allows.
const char *const PawnlessEndings[] = {
    "4k3/8/8/8/8/8/8/4K3 w - - 0 1",       "4k3/8/8/8/8/8/8/4KN2 b - - 0 1",   "4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1",
    "4kn2/8/8/8/8/8/8/4KB2 w - - 0 1",     "r3k3/8/8/8/8/8/8/R3K3 w - - 0 1",  "1n2k3/8/8/8/8/8/8/1N2K1N1 b - - 0 1",
    "8/8/8/4k3/8/8/8/R3K3 w - - 0 1",      "8/8/8/4k3/8/8/8/3QK3 b - - 0 1",   "8/8/8/4k3/8/8/8/R3K2R w - - 0 1",
    "8/8/8/3k4/8/8/8/2B1KB2 w - - 0 1",    "8/8/8/3K4/8/8/8/1N3B1k w - - 0 1", "8/8/8/3K4/8/8/8/k1B4N b - - 0 1",
    "3rk3/8/8/8/8/8/8/3QK3 w - - 0 1",     "4k3/8/8/1b6/8/8/8/R3K3 b - - 0 1", "2r1k3/8/8/8/8/8/8/1NB1K3 w - - 0 1",
    "3qk3/8/8/8/8/8/8/R3K2R b - - 0 1",    "8/2P5/8/3K4/8/8/8/1N5k w - - 0 1", "K7/8/8/8/3k4/8/1p6/6n1 b - - 0 1",
    "r2qk3/8/8/8/8/8/8/R2QK1N1 w - - 0 1",
};

constexpr size_t SampleStep = 7;  // every seventh game position is recorded in full and starts lines
constexpr size_t BlockSize = 50;  // game positions per digest line
constexpr int LinesPerStart = 8;
constexpr int LinePlies = 60;

struct NamedPosition {
    std::string name;
    SidedPosition position;
};

// One random line's record: the terms and node fields of every node it reaches; and the first
// difference of a node from a recomputation, or a take-back that left a trace.
struct LineRecord {
    GroupDigests digests;
    int plies = 0;          // over all the lines
    int line = 0, ply = 0;  // where the line being played stands
    std::string fault;
};

// Plays up to `plies` random legal moves of the search from the node, recording the terms after
// each, then takes them all back.
template <int Side>
void randomLine(EvaluationState &eval, const NodeState &node, Move incoming, int plies, std::mt19937 &random,
                LineRecord &record) {
    if (plies == 0) return;
    ScoredMove list[MAX_MOVES];
    const int n = generateSearchMoves<Side>(eval.board, list, incoming, node);
    // Drawn from in the order of the move codes, so that the lines follow the rules and the seeds
    // alone, not the order in which the generator lists the moves.
    std::sort(list, list + n, [](ScoredMove a, ScoredMove b) { return a.move < b.move; });
    for (int tries = 0; tries < 2 * n; ++tries) {
        const Move move = list[random() % n].move;
        const SearchBoard before = eval.board;
        NodeState child = node;
        PlayedMove played;
        if (!playSearchMove<Side>(eval, move, child, played)) continue;
        const bool legal = !moverKingAttacked<Side>(eval.board, move);
        if (legal) {
            ++record.plies;
            ++record.ply;
            const std::string difference = compareWithRecomputation(eval, child);
            if (!difference.empty() && record.fault.empty())
                record.fault = "line " + std::to_string(record.line) + " ply " + std::to_string(record.ply) + " " +
                               moveText(move) + ": " + difference;
            std::vector<Field> fields = fieldsOf(termsOf(eval, child, Side ^ 1, PawnlessDrawScore));
            fields.push_back({"node", FIELDS, nodeFieldsDigest(child, eval.board)});
            record.digests.add(fields);
            randomLine<Side ^ 1>(eval, child, move, plies - 1, random, record);
        }
        takeBackSearchMove<Side>(eval.board, move, played.captured);
        if (std::memcmp(&before, &eval.board, sizeof before) != 0 && record.fault.empty())
            record.fault = "line " + std::to_string(record.line) + ": the take-back of " + moveText(move) +
                           " left the board changed";
        if (legal) return;
    }
}

bool rewriting() {
    const char *value = std::getenv(RewriteVariable);
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

std::string kindOf(const std::string &line) { return line.substr(0, line.find(' ')); }

// The record's lines of the kinds (the first word of a line), in file order.
std::vector<std::string> recordedLines(const std::vector<std::string> &kinds) {
    std::vector<std::string> lines;
    std::ifstream in(dataFile(RecordName));
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#' && std::count(kinds.begin(), kinds.end(), kindOf(line)) > 0)
            lines.push_back(line);
    return lines;
}

// Writes the lines in place of the record's lines of their kinds, keeping the others; the kinds
// follow one another in a fixed order.
void rewriteRecord(const std::vector<std::string> &kinds, const std::vector<std::string> &lines) {
    const std::vector<std::string> order = {"position", "ending", "block", "lines"};
    const std::vector<std::string> old = recordedLines(order);
    std::ofstream out(dataFile(RecordName));
    out << RecordHead;
    for (const std::string &kind : order) {
        const bool mine = std::count(kinds.begin(), kinds.end(), kind) > 0;
        for (const std::string &line : mine ? lines : old)
            if (kindOf(line) == kind) out << line << "\n";
    }
    std::cout << "rewrote " << lines.size() << " lines of " << dataFile(RecordName) << "\n";
}

// Compares the lines computed with those recorded, in order, reporting the first few that differ;
// or, when asked to, rewrites the record with them.
void compareWithRecord(const std::vector<std::string> &kinds, const std::vector<std::string> &computed) {
    if (rewriting()) {
        rewriteRecord(kinds, computed);
        return;
    }
    const std::vector<std::string> recorded = recordedLines(kinds);
    ASSERT_FALSE(recorded.empty()) << "no record in " << dataFile(RecordName) << "; write it with " << RewriteVariable
                                   << "=1";
    int differences = 0;
    for (size_t i = 0; i < std::max(recorded.size(), computed.size()); ++i) {
        const std::string have = i < computed.size() ? computed[i] : "(nothing)";
        const std::string want = i < recorded.size() ? recorded[i] : "(nothing)";
        if (have != want && ++differences <= 5)
            ADD_FAILURE() << differingFields(have, want) << "\n  computed " << have << "\n  recorded " << want;
    }
    EXPECT_EQ(differences, 0) << "lines differ from the record; if the evaluation is meant to change, run with "
                              << RewriteVariable << "=1 and say \"Evaluation record rewritten\" in the commit message";
}

// Without a pawn table every call computes the pawn terms afresh.
class EvaluationRecord : public EvalTest {
protected:
    std::vector<NamedPosition> fenPositions(const char *prefix, const char *const *fens, size_t count) {
        std::vector<NamedPosition> positions;
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(readFen(g, fens[i]), 0) << fens[i];
            positions.push_back({std::string(prefix) + " " + std::to_string(i), {g.workPosition, g.sideToMove}});
        }
        return positions;
    }
    std::vector<NamedPosition> endings() { return fenPositions("ending", PawnlessEndings, std::size(PawnlessEndings)); }
    std::vector<NamedPosition> sampledGamePositions() {
        std::vector<NamedPosition> sample;
        const std::vector<SidedPosition> &games = gamePositions();
        for (size_t i = 0; i < games.size(); i += SampleStep)
            sample.push_back({"position " + std::to_string(i), games[i]});
        return sample;
    }

    // The root preparation's fields and every term of a position put on the board as at a search root.
    std::vector<Field> positionFields(const SidedPosition &p, int pawnlessDraw) {
        const NodeState node = putOnBoard(eval, p.position);
        std::vector<Field> fields = {
            {"stage", FIELDS, std::to_string(node.gameStage)},
            {"material", FIELDS, std::to_string(node.materialBalance)},
            {"placement", FIELDS, std::to_string(node.placementScore)},
            {"root", FIELDS, nodeFieldsDigest(node, eval.board)},
            {"tables", FIELDS, tablesDigest(eval.tables)},
        };
        for (Field &f : fieldsOf(termsOf(eval, node, p.side, pawnlessDraw))) fields.push_back(std::move(f));
        return fields;
    }
    std::string positionLine(const NamedPosition &p) {
        return p.name + (p.position.side == WHITE ? " w" : " b") +
               fieldsText(positionFields(p.position, PawnlessDrawScore));
    }

    // "" when the mirror scores every term of the position negated, else the terms that do not. The
    // early sorties are not symmetric (Black's rooks count on one rank more); where they differ, so
    // may the sums and the scores.
    std::string mirrorFault(const SidedPosition &p) {
        const NodeState node = putOnBoard(eval, p.position);
        const NodeTerms original = termsOf(eval, node, p.side, PawnlessDrawScore);
        const NodeState turned = putOnBoard(eval, mirrored(p.position));
        const NodeTerms mirror = termsOf(eval, turned, 1 - p.side, -PawnlessDrawScore);
        NodeTerms expected = mirrorOf(original, p.side, node.gameStage);
        if (std::memcmp(&expected.sorties, &mirror.sorties, sizeof mirror.sorties) != 0) {
            expected.sorties = mirror.sorties;
            expected.sums = mirror.sums;
            expected.score = mirror.score;
            expected.otherSums = mirror.otherSums;
            expected.otherScore = mirror.otherScore;
        }
        return differingFields(fieldsText(fieldsOf(mirror)), fieldsText(fieldsOf(expected)));
    }
};

TEST_F(EvaluationRecord, TermsOnGamePositionsAndPawnlessEndingsAreAsRecorded) {
    const std::vector<SidedPosition> &games = gamePositions();
    ASSERT_GT(games.size(), 5000u);
    std::vector<std::string> lines;
    for (const NamedPosition &p : sampledGamePositions()) lines.push_back(positionLine(p));
    for (const NamedPosition &p : endings()) lines.push_back(positionLine(p));
    for (size_t first = 0; first < games.size(); first += BlockSize) {
        GroupDigests block;
        for (size_t i = first; i < std::min(first + BlockSize, games.size()); ++i) {
            block.add(positionFields(games[i], PawnlessDrawScore));
            block.add(positionFields({mirrored(games[i].position), 1 - games[i].side}, PawnlessDrawScore));
        }
        lines.push_back("block " + std::to_string(first / BlockSize) + block.text());
    }
    compareWithRecord({"position", "ending", "block"}, lines);
}

TEST_F(EvaluationRecord, MirroredPositionsScoreEveryTermNegated) {
    int faults = 0;
    const std::vector<SidedPosition> &games = gamePositions();
    for (size_t i = 0; i < games.size() && faults < 5; ++i) {
        const std::string fault = mirrorFault(games[i]);
        if (!fault.empty()) {
            ADD_FAILURE() << "position " << i << ": " << fault;
            ++faults;
        }
    }
    for (const NamedPosition &p : endings()) EXPECT_EQ(mirrorFault(p.position), "") << p.name;
}

TEST_F(EvaluationRecord, TermsAlongRandomLinesOfTheSearchAreAsRecorded) {
    std::vector<NamedPosition> starts = fenPositions("mid", MiddleGames, std::size(MiddleGames));
    for (NamedPosition &p : sampledGamePositions()) starts.push_back(std::move(p));
    for (NamedPosition &p : endings()) starts.push_back(std::move(p));
    std::vector<std::string> lines;
    int faults = 0;
    uint32_t seed = 20240614;
    for (const NamedPosition &start : starts) {
        LineRecord record;
        for (int line = 0; line < LinesPerStart; ++line) {
            // A seed of its own per line, so that a change in one start leaves the others' lines as they were.
            std::mt19937 random(seed++);
            record.line = line;
            record.ply = 0;
            const NodeState node = putOnBoard(eval, start.position.position);
            const SearchBoard before = eval.board;
            if (start.position.side == WHITE)
                randomLine<WHITE>(eval, node, NO_MOVE, LinePlies, random, record);
            else
                randomLine<BLACK>(eval, node, NO_MOVE, LinePlies, random, record);
            if (std::memcmp(&before, &eval.board, sizeof before) != 0 && record.fault.empty())
                record.fault = "the board differs after the line was taken back";
        }
        if (!record.fault.empty() && ++faults <= 5) ADD_FAILURE() << start.name << ": " << record.fault;
        lines.push_back("lines " + start.name + " plies=" + std::to_string(record.plies) + record.digests.text());
    }
    compareWithRecord({"lines"}, lines);
}

}  // namespace
