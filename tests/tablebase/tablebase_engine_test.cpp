// The tables through the real engine binary: set-up by command line and by "EGTPATH".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../frontend/engine_process.h"
#include "tablebase/probing_kit.h"

namespace {

#ifdef TORVANE_GAVIOTA_TABLES
const std::string TABLES = std::string(TORVANE_GAVIOTA_TABLES) + "/gtb4";
#else
const std::string TABLES;
#endif

bool haveTables() { return kitHasLibrary() && !TABLES.empty() && std::filesystem::is_directory(TABLES); }

TEST(TablebaseEngine, EgtpathReinitialisesWithTheNewPath) {
    if (!haveTables()) GTEST_SKIP() << "the Gaviota library or its 3-man tables are not installed";
    ScratchDir dir;
    EngineRun run = runEngine("xboard\negtpath nalimov " + TABLES + "\nping 1\negtpath NALIMOV " + dir.path() +
                                  "\nping 2\n",
                              dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("TbPath=<>\nInitTb=0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("TbPath=<" + TABLES + ">\nInitTb=3\npong 1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("TbPath=<" + dir.path() + ">\nInitTb=0\npong 2\n"), std::string::npos) << run.out;
}

TEST(TablebaseEngine, StartUpPathFromTheCommandLine) {
    if (!haveTables()) GTEST_SKIP() << "the Gaviota library or its 3-man tables are not installed";
    ScratchDir dir;
    EngineRun run = runEngine("ping 1\n", dir.path(), {"-d" + TABLES});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("TbPath=<" + TABLES + ">\nInitTb=3\npong 1\n"), std::string::npos) << run.out;
}

} // namespace
