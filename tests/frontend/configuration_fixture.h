// A configuration file written into a scratch directory and read into a configuration that starts
// with every value at its default.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frontend/configuration.h"
#include "support/engine_process.h"

class ConfigurationTest : public ::testing::Test {
protected:
    bool read(const std::string &bytes) {
        dir.write("torvane.cfg", bytes);
        return readConfigFile(config, dir.file("torvane.cfg"));
    }
    Configuration config;
    ScratchDir dir;
};
