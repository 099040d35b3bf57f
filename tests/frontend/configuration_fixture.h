// A configuration file written into a scratch directory and read, with every value back at its
// default before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frontend/configuration.h"
#include "frontend/shared_flags.h"
#include "support/engine_process.h"

class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        hashExponent = 0;
        tablebasePath.clear();
        tablebaseCacheBytes = DEFAULT_TB_CACHE_BYTES;
        drawScore = 0;
        useBook = 1;
        resignEnabled = 1;
    }
    void TearDown() override { SetUp(); }
    bool read(const std::string &bytes) {
        dir.write("torvane.cfg", bytes);
        return readConfigFile(dir.file("torvane.cfg"));
    }
    ScratchDir dir;
};
