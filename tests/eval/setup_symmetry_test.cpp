// A position set up from its FEN and the same position with the colours exchanged score alike: the
// slots the set-up hands out must not favour a colour, or the slot-based terms score the two
// differently. Checked over every position of the random games and a sample of the default book's
// positions; TORVANE_SYMMETRY_BOOK may name a whole book file (.bo2) to check every key of it too.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "book/book_record.h"
#include "eval_fixture.h"

using namespace evaltest;

namespace {

// The FEN of the colour mirror: ranks in the other order, colours exchanged, the other side to move,
// castling letters and the en-passant square turned likewise. Takes the engine's position text (its
// board ends in "/") as well as a FEN.
std::string mirrorFen(const std::string &fen) {
    std::istringstream fields(fen);
    std::string board, side, castling = "-", ep = "-";
    fields >> board >> side >> castling >> ep;
    std::vector<std::string> ranks;
    std::string rank;
    for (char c : board) {
        if (c == '/') {
            ranks.push_back(rank);
            rank.clear();
        } else {
            rank += std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                                : static_cast<char>(std::toupper(c));
        }
    }
    if (!rank.empty()) ranks.push_back(rank);
    std::string mirror;
    for (size_t i = ranks.size(); i-- > 0;) mirror += ranks[i] + (i > 0 ? "/" : "");
    std::string rights;
    for (char c : std::string("kqKQ"))
        if (castling.find(c) != std::string::npos) rights += static_cast<char>(c ^ 0x20);
    if (ep.size() == 2) ep[1] = static_cast<char>('1' + '8' - ep[1]);
    return mirror + (side == "w" ? " b " : " w ") + (rights.empty() ? "-" : rights) + " " + ep;
}

struct SetupScore {
    EvaluationSums sums;
    int stage;
    int rookBand;  // black rooks in the early-sortie band's extra rank
};

// The sums of the evaluation for the position the FEN sets up, as the search root prepares it.
bool scoreOf(EvaluationState &eval, Game &g, const std::string &fen, SetupScore &score) {
    if (readFen(g, fen.c_str()) != 0) return false;
    NodeState node = putOnBoard(eval, g.workPosition);
    eval.pawnTable->clear();
    score.sums = evaluationSums(eval, g.sideToMove, node);
    score.stage = node.gameStage;
    // The early sorties charge a black rook on the sixth rank (White's are charged from their fourth
    // rank on, not their third): the one term that is not the same for both colours.
    score.rookBand = 0;
    const int pawnFiles = node.pawnFiles[WHITE] | node.pawnFiles[BLACK];
    if (score.stage <= 1)
        for (int slot : {18, 19}) {
            const int s = g.workPosition.pieceSquare[slot];
            if (s >= 40 && s < 48 && (pawnFiles >> fileOf(s) & 1)) ++score.rookBand;
        }
    return true;
}

// The mismatches of the FENs against their mirrors, with the first few described.
int countMismatches(EvaluationState &eval, Game &g, const std::vector<std::string> &fens, std::string &report) {
    int mismatches = 0;
    for (const std::string &fen : fens) {
        SetupScore original{}, mirror{};
        if (!scoreOf(eval, g, fen, original)) continue;
        const std::string mirrorText = mirrorFen(fen);
        EXPECT_TRUE(scoreOf(eval, g, mirrorText, mirror)) << mirrorText;
        const EvaluationSums &a = original.sums, &b = mirror.sums;
        // A band rook is worth 100 in the placement sum, which the opening scales by five quarters
        // (truncated towards zero, so off by one at most).
        const int band = 125 * (original.rookBand + mirror.rookBand);
        const int placementGap = a.placement + b.placement - band;
        const bool same = a.base == -b.base && a.pawns == -b.pawns && a.mobility == -b.mobility &&
                          a.pattern == -b.pattern && placementGap >= -1 && placementGap <= 1 &&
                          original.stage == mirror.stage;
        if (same) continue;
        if (++mismatches <= 5) {
            std::ostringstream line;
            line << fen << " | " << mirrorText << ": base " << a.base << "/" << b.base << " placement " << a.placement
                 << "/" << b.placement << " pawns " << a.pawns << "/" << b.pawns << " mobility " << a.mobility << "/"
                 << b.mobility << " pattern " << a.pattern << "/" << b.pattern << "\n";
            report += line.str();
        }
    }
    return mismatches;
}

// The position text of every position of the random games, from the start position on.
std::vector<std::string> randomGameFens(Game &g) {
    std::vector<std::string> fens;
    char text[POSITION_TEXT_SIZE];
    auto record = [&] {
        writePositionText(g, text);
        fens.push_back(text);
    };
    for (const PerftCase &c : readPerftFile("perft-random-public.txt")) {
        if (c.moves.empty()) continue;
        newGame(g);
        refreshLegalMoves(g);
        record();
        EXPECT_TRUE(playMoves(g, c.moves, record)) << c.moves;
    }
    return fens;
}

std::vector<std::string> linesOf(const std::string &path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// Every key of a book file.
std::vector<std::string> bookKeys(const char *path) {
    std::vector<std::string> keys;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    unsigned char bytes[BOOK_RECORD_SIZE];
    while (in.read(reinterpret_cast<char *>(bytes), BOOK_RECORD_SIZE)) {
        BookRecord record;
        decodeBookRecord(bytes, record);
        if (record.keyTerminated) keys.push_back(record.key);
    }
    return keys;
}

class SetupSymmetryTest : public EvalTest {
protected:
    void SetUp() override {
        EvalTest::SetUp();
        attachPawnTable();
        eval.tables.whiteDrawScore = 0;
    }
};

}  // namespace

TEST_F(SetupSymmetryTest, MirrorFenTurnsTheBoardAndTheRights) {
    EXPECT_EQ(mirrorFen("r3k2r/pppppppp/8/8/4P3/8/PPPP1PPP/1N2K2R b Kq e3 0 1"),
              "1n2k2r/pppp1ppp/8/4p3/8/8/PPPPPPPP/R3K2R w Qk e6");
    EXPECT_EQ(mirrorFen("4k3/8/8/8/8/8/8/4K2R/ w K -"), "4k2r/8/8/8/8/8/8/4K3 b k -");
}

TEST_F(SetupSymmetryTest, RandomGamePositionsScoreAsTheirMirrors) {
    const std::vector<std::string> fens = randomGameFens(g);
    ASSERT_GT(fens.size(), 1000u);
    std::string report;
    EXPECT_EQ(countMismatches(eval, g, fens, report), 0) << report;
}

TEST_F(SetupSymmetryTest, BookPositionsScoreAsTheirMirrors) {
    const std::vector<std::string> fens = linesOf(dataFile("book-positions.txt"));
    ASSERT_GT(fens.size(), 100u);
    std::string report;
    EXPECT_EQ(countMismatches(eval, g, fens, report), 0) << report;
    if (const char *book = std::getenv("TORVANE_SYMMETRY_BOOK")) {
        const std::vector<std::string> keys = bookKeys(book);
        report.clear();
        const int mismatches = countMismatches(eval, g, keys, report);
        EXPECT_EQ(mismatches, 0) << report;
        std::printf("%s: %d of %zu positions score apart from their mirrors\n", book, mismatches, keys.size());
    }
}
