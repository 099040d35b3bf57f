// Configuration files with values beyond their ranges, stray bytes, cut lines and lines far
// longer than a setting needs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "configuration_fixture.h"
#include "frontend/configuration.h"
#include "support/engine_process.h"

namespace {

class ConfigBadInput : public ConfigurationTest {};

constexpr int64_t MEGABYTE = 1048576;
constexpr int64_t LARGEST_NON_MATE_SCORE = 32000;

int64_t drawValueSize(const Configuration &config) { return std::llabs(static_cast<int64_t>(config.drawScore)); }

// Numbers no field can hold must not overflow on the way in. A draw value too large for any score
// must still be a draw value, never one that reads as a mate or cannot be negated; a cache size
// keeps its sign so that the later clamp to 1..64 MiB sees which end was meant; a book switch
// read as non-zero stays on.
TEST_F(ConfigBadInput, ValuesBeyondTheirRanges) {
    ASSERT_TRUE(
        read("NULLEVAL=1e300\nTB_CACHE_SIZE=99999999999999999999\nHASHTABLE=99999999999999999999\n"
             "USE_BOOK=99999999999999999999\nRESIGN=99999999999999999999\n"));
    EXPECT_LE(drawValueSize(config), LARGEST_NON_MATE_SCORE);
    EXPECT_GE(config.tablebaseCacheBytes, 64 * MEGABYTE);
    EXPECT_EQ(config.hashExponent, MAX_HASH_EXPONENT);
    EXPECT_NE(config.useBook, 0);
    EXPECT_EQ(config.resignEnabled, 1);

    ASSERT_TRUE(
        read("NULLEVAL=-1e300\nTB_CACHE_SIZE=-99999999999999999999\nHASHTABLE=-99999999999999999999\n"
             "USE_BOOK=-99999999999999999999\nRESIGN=-99999999999999999999\n"));
    EXPECT_LE(drawValueSize(config), LARGEST_NON_MATE_SCORE);
    EXPECT_LE(config.tablebaseCacheBytes, MEGABYTE);
    EXPECT_EQ(config.hashExponent, 0);
    EXPECT_NE(config.useBook, 0);
    EXPECT_EQ(config.resignEnabled, 1);

    for (const char *value : {"nan", "-nan", "inf", "-inf", "1e39", "-1e39", "5368709.12"}) {
        ASSERT_TRUE(read(std::string("NULLEVAL=") + value + "\n"));
        EXPECT_LE(drawValueSize(config), LARGEST_NON_MATE_SCORE) << value;
    }
}

TEST_F(ConfigBadInput, MalformedAndCutLines) {
    // values that are no numbers read as 0; the last line has no line end
    ASSERT_TRUE(read(std::string("HASHTABLE=abc\nNULLEVAL=\x01\x02\nUSE_BOOK==5\n\xff\xfe\x80\n=\n==\n") +
                     std::string("RESIGN\0=0\n", 10) + "TB_CACHE_SIZE=\nTABLEBASE=  /tables\r"));
    EXPECT_EQ(config.hashExponent, 0);
    EXPECT_EQ(config.drawScore, 0);
    EXPECT_EQ(config.useBook, 0);
    EXPECT_EQ(config.tablebaseCacheBytes, 0);
    EXPECT_EQ(config.tablebasePath, "/tables");
    // a key cut before its "=" changes nothing
    ASSERT_TRUE(read("RESIGN\nHASHTABLE\nTABLEBASE"));
    EXPECT_EQ(config.resignEnabled, 1);
    EXPECT_EQ(config.tablebasePath, "/tables");
}

TEST_F(ConfigBadInput, OversizedLinesAndFiles) {
    // A comment stays a comment however long it is: nothing in it may be taken for a setting.
    ASSERT_TRUE(read("; " + std::string(125, '-') + "HASHTABLE=20\n;" + std::string(254, ' ') + "RESIGN=0\n"));
    EXPECT_EQ(config.hashExponent, 0);
    EXPECT_EQ(config.resignEnabled, 1);
    // after a path far longer than a line, the next line is still read
    ASSERT_TRUE(read("TABLEBASE=" + std::string(1 << 20, 'x') + "\nRESIGN=0\n"));
    EXPECT_EQ(config.resignEnabled, 0);
    EXPECT_LE(config.tablebasePath.size(), static_cast<size_t>(1 << 20));
    // a hundred thousand settings: the last one holds
    std::string many;
    for (int i = 0; i < 100000; ++i) many += "HASHTABLE=" + std::to_string(i % 20) + "\n";
    ASSERT_TRUE(read(many));
    EXPECT_EQ(config.hashExponent, 99999 % 20);
}

}  // namespace
