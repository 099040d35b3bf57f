// The engines the tests start see only what the tests put beside them: the configuration, book and
// tablebase path that scripts/run.sh leaves beside the built engine never reach them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/book_files.h"
#include "support/engine_process.h"

namespace {

// Start lines and the reply to 1.e4.
std::string replyToE4(EngineProcess &engine) {
    engine.send("xboard\nprotover 2\nnew\nsd 2\ne2e4\n");
    EXPECT_TRUE(engine.waitFor("move ")) << engine.output();
    engine.send("quit\n");
    EXPECT_EQ(engine.finish(), 0) << engine.output();
    return engine.output();
}

class EngineIsolation : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string engine = built.copyEngine();
        built.write("torvane.cfg", "TABLEBASE=/beside/the/built/engine\n");
        built.write("Torvane.bo2", oddBook());
        // The same engine under another name, started where it lies: it reads both files.
        std::filesystem::copy_file(engine, built.file("torvane-in-place"));
        setenv("TORVANE_TEST_ENGINE", engine.c_str(), 1);
    }
    void TearDown() override { unsetenv("TORVANE_TEST_ENGINE"); }
    ScratchDir built;  // the build directory as scripts/run.sh leaves it
    ScratchDir dir;
};

TEST_F(EngineIsolation, WhatLiesBesideTheBuiltEngineNeverReachesATest) {
    EngineProcess inPlace(built.file("torvane-in-place"), dir.path());
    const std::string seen = replyToE4(inPlace);
    ASSERT_NE(seen.find("TbPath=</beside/the/built/engine>\n"), std::string::npos) << seen;
    ASSERT_NE(seen.find("move g8h6\n"), std::string::npos) << seen;

    EngineProcess copied(dir);
    EngineProcess named(engineBinary(), dir.path());
    for (EngineProcess *engine : {&copied, &named}) {
        const std::string out = replyToE4(*engine);
        EXPECT_NE(out.find("TbPath=<>\n"), std::string::npos) << out;
        EXPECT_NE(out.find("move "), std::string::npos) << out;
        EXPECT_EQ(out.find("move g8h6\n"), std::string::npos) << out;
    }
}

}  // namespace
