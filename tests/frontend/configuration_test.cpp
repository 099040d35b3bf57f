/*
 * Each test passes text through readConfigFile and checks the fields that come out, from a scratch
 * file or, in the last test, from the torvane.cfg kept in the tree. The fixture holds one
 * configuration for a whole test, so successive reads within a test work on the same object.
 * tableRequestBytes then turns the hash exponent into the byte budget that resizeTables takes.
 */
#include <gtest/gtest.h>

#include "configuration_fixture.h"
#include "frontend/configuration.h"
#include "frontend/engine_tables.h"
#include "support/engine_process.h"

namespace {

class ConfigFile : public ConfigurationTest {};

TEST_F(ConfigFile, ReadsEveryKey) {
    ASSERT_TRUE(
        read("; a comment line\n"
             "   hashtable=20\n"
             "\tTABLEBASE= \t/data/tb dir\r\n"
             "NULLEVAL=0.25\n"
             "TB_CACHE_SIZE=16\n"
             "USE_BOOK=2\n"
             "RESIGN=2\n"
             "THREADS=8\n"));
    EXPECT_EQ(config.hashExponent, 20);
    EXPECT_EQ(config.tablebasePath, "/data/tb dir");
    // The value is given in pawns and stored at 400 units to a pawn: 0.25 * 400 = 100.
    EXPECT_EQ(config.drawScore, 100);
    EXPECT_EQ(config.tablebaseCacheBytes, 16 * 1048576);
    EXPECT_EQ(config.useBook, 2);
    // RESIGN is kept as 0 or 1, so 2 becomes 1, whereas USE_BOOK keeps its 2.
    EXPECT_EQ(config.resignEnabled, 1);
    EXPECT_EQ(config.threads.load(), 8);
}

// A semicolon after leading blanks still makes the line a comment, and a key without an equals
// sign is skipped, so neither HASHTABLE line moves the exponent from 0.
TEST_F(ConfigFile, CommentsUnknownKeysAndLinesWithoutValueChangeNothing) {
    ASSERT_TRUE(
        read("  ;HASHTABLE=20\n"
             "HASHTABLE\n"
             "BOOK=0\n"
             "NULLEVAL=-0.1\n"
             "RESIGN=0\n"
             "USE_BOOK=zero\n"));
    EXPECT_EQ(config.hashExponent, 0);
    EXPECT_EQ(config.drawScore, -40);
    EXPECT_EQ(config.resignEnabled, 0);
    EXPECT_EQ(config.useBook, 0);  // text that is not a number reads as 0
}

TEST_F(ConfigFile, ExponentsOutsideTheRequestRangeAreClamped) {
    ASSERT_TRUE(read("HASHTABLE=31\n"));
    EXPECT_EQ(config.hashExponent, MAX_HASH_EXPONENT);
    // Twelve bytes an entry, doubled once for each step of the exponent; exponent 0 still asks for
    // one entry.
    EXPECT_EQ(tableRequestBytes(config), int64_t{12} << 27);
    ASSERT_TRUE(read("HASHTABLE=-3\n"));
    EXPECT_EQ(config.hashExponent, 0);
    EXPECT_EQ(tableRequestBytes(config), 12);
    ASSERT_TRUE(read("THREADS=65\n"));
    EXPECT_EQ(config.threads.load(), MAX_THREADS);
    ASSERT_TRUE(read("THREADS=0\n"));
    EXPECT_EQ(config.threads.load(), 1);
}

TEST_F(ConfigFile, MissingFileKeepsDefaults) {
    EXPECT_FALSE(readConfigFile(config, dir.file("nothing.cfg")));
    EXPECT_EQ(config.hashExponent, 0);
    EXPECT_EQ(config.tablebaseCacheBytes, DEFAULT_TB_CACHE_BYTES);
}

TEST_F(ConfigFile, TheDefaultFileBesideTheEngineAsksForA96MiBTable) {
    // The file the build places beside the engine, as the tree holds it: the build's copy may carry a
    // tablebase path that scripts/run.sh wrote.
    ASSERT_TRUE(readConfigFile(config, std::string(TORVANE_BESIDE_DATA) + "/torvane.cfg"));
    EXPECT_EQ(config.hashExponent, 23);
    // 12 * 2^23 bytes equals 96 * 2^20.
    EXPECT_EQ(tableRequestBytes(config), int64_t{96} << 20);
    EngineTables tables;
    ASSERT_GT(resizeTables(tables, tableRequestBytes(config)), 0);
    EXPECT_EQ(tables.transposition.bytes(), int64_t{96} << 20);
    EXPECT_EQ(config.useBook, 1);
    EXPECT_EQ(config.resignEnabled, 1);
    EXPECT_EQ(config.drawScore, 0);
    EXPECT_EQ(config.threads.load(), 1);
    EXPECT_EQ(config.tablebasePath, "");
    EXPECT_EQ(config.tablebaseCacheBytes, DEFAULT_TB_CACHE_BYTES);
}

}  // namespace
