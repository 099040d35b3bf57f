// The extractor's positions: quiet as the engine's quiescence search sees them, a few from each game
// spread over its length, labelled with the game's result, the same for the same seed; games it cannot
// use are skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../../tools/tune/position_coefficients.h"
#include "../../tools/tune/quiet_positions.h"
#include "support/data_files.h"

namespace {

class QuietPositions : public ::testing::Test {
protected:
    std::vector<TuningPosition> extract(const std::string &pgnText, const ExtractOptions &options,
                                        ExtractCounts &counts) {
        std::FILE *in = std::tmpfile();
        std::fputs(pgnText.c_str(), in);
        std::rewind(in);
        std::vector<TuningPosition> positions;
        counts = extractQuietPositions(in, options, positions);
        std::fclose(in);
        return positions;
    }
    std::vector<TuningPosition> extractFile(const std::string &path, const ExtractOptions &options,
                                            ExtractCounts &counts) {
        std::FILE *in = std::fopen(path.c_str(), "r");
        EXPECT_NE(in, nullptr) << path;
        std::vector<TuningPosition> positions;
        counts = extractQuietPositions(in, options, positions);
        std::fclose(in);
        return positions;
    }
};

TEST_F(QuietPositions, QuiescenceDecides) {
    const struct {
        const char *fen;
        bool quiet;
    } cases[] = {
        {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", true},
        {"4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1", false},   // the queen hangs to the rook
        {"4k3/8/2p5/3p4/8/8/3Q4/4K3 w - - 0 1", true},  // Qxd5 cxd5 loses the queen
        {"4k3/8/8/8/8/8/8/R3K2q w - - 0 1", false},     // in check
        {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", true},
    };
    PositionRecord record;
    QuietnessProbe probe;
    for (const auto &c : cases) {
        ASSERT_TRUE(record.load(c.fen)) << c.fen;
        EXPECT_EQ(probe.isQuiet(record.game()), c.quiet) << c.fen;
    }
}

TEST_F(QuietPositions, SpreadOverEachGameWithItsResult) {
    ExtractOptions options;
    options.perGame = 4;
    ExtractCounts counts;
    const std::vector<TuningPosition> positions = extractFile(dataFile("tune-games.pgn"), options, counts);
    EXPECT_EQ(counts.games, 4);
    EXPECT_EQ(counts.skippedGames, 0);
    ASSERT_EQ(counts.positions, 16);
    ASSERT_EQ(positions.size(), 16u);
    // The file's results, in its order.
    const double results[] = {0.5, 0, 0, 1};
    PositionRecord record;
    QuietnessProbe probe;
    for (size_t game = 0; game < 4; ++game) {
        int lastMoveNumber = 0;
        for (size_t i = game * 4; i < game * 4 + 4; ++i) {
            EXPECT_EQ(positions[i].result, results[game]) << positions[i].fen;
            ASSERT_TRUE(record.load(positions[i].fen, positions[i].castled)) << positions[i].fen;
            EXPECT_TRUE(probe.isQuiet(record.game())) << positions[i].fen;
            // Ascending through the game, past the openings' plies.
            const int moveNumber = std::stoi(positions[i].fen.substr(positions[i].fen.rfind(' ') + 1));
            EXPECT_GT(moveNumber, lastMoveNumber) << positions[i].fen;
            EXPECT_GE(moveNumber, options.skipPlies / 2);
            lastMoveNumber = moveNumber;
        }
        // A game of over 100 plies gives a position from its last quarter.
        EXPECT_GT(lastMoveNumber, 40) << "game " << game;
    }

    // The same seed picks the same positions; another picks others.
    ExtractCounts again;
    std::vector<TuningPosition> same = extractFile(dataFile("tune-games.pgn"), options, again);
    for (size_t i = 0; i < same.size(); ++i) EXPECT_EQ(same[i].fen, positions[i].fen);
    options.seed = 2;
    std::vector<TuningPosition> other = extractFile(dataFile("tune-games.pgn"), options, again);
    ASSERT_EQ(other.size(), positions.size());
    int differ = 0;
    for (size_t i = 0; i < other.size(); ++i) differ += other[i].fen != positions[i].fen;
    EXPECT_GT(differ, 4);
}

TEST_F(QuietPositions, SkipsGamesItCannotUse) {
    const std::string tail = "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O ";
    const std::string pgn = "[Result \"*\"]\n\n" + tail + "*\n\n" +              // no result
                            "[Result \"1-0\"]\n\n" + tail + "9. Qxh7 1-0\n\n" +  // illegal move
                            "[FEN \"4k3/8/8/8/8/8/8/4K2R w K - 0 1\"]\n[Result \"1-0\"]\n\n1. Rh8+ 1-0\n\n" +
                            "[Result \"0-1\"]\n\n" + tail + "9. h3 0-1\n";
    ExtractOptions options;
    options.perGame = 3;
    options.skipPlies = 4;
    ExtractCounts counts;
    const std::vector<TuningPosition> positions = extract(pgn, options, counts);
    EXPECT_EQ(counts.games, 4);
    EXPECT_EQ(counts.skippedGames, 3);
    ASSERT_EQ(positions.size(), 3u);
    for (const TuningPosition &p : positions) EXPECT_EQ(p.result, 0);
}

}  // namespace
