// An engine laid out as an install lays it out (<prefix>/games/torvane, its data in
// <prefix>/share/torvane/), run with HOME in a scratch folder: where it finds its configuration and
// book, and where its game log goes when it cannot go where the command path names it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/book_files.h"
#include "support/engine_process.h"

namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for the test's lifetime; the engines it starts inherit it.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const std::optional<std::string> &value) : name_(name) {
        if (const char *old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    const char *name_;
    std::optional<std::string> old_;
};

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class InstalledEngine : public ::testing::Test {
protected:
    InstalledEngine() {
        fs::create_directories(prefix.file("games"));
        fs::create_directories(shared());
        fs::copy_file(engineBinary(), binary());
    }
    std::string binary() const { return prefix.file("games/torvane"); }
    std::string shared() const { return prefix.file("share/torvane"); }
    static void write(const std::string &path, const std::string &text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string talk(const std::string &script) {
        EngineProcess engine(binary(), work.path());
        engine.send(script);
        EXPECT_EQ(engine.finish(20000), 0) << engine.output();
        return engine.output();
    }
    ScratchDir prefix, home, work;
    ScopedVariable homeVariable{"HOME", home.path()};
    ScopedVariable configVariable{"XDG_CONFIG_HOME", std::nullopt};
    ScopedVariable dataVariable{"XDG_DATA_HOME", std::nullopt};
};

// The configuration beside the executable, else the shared one; the user's own counts over either,
// key by key. Each key below is seen in the replies: TABLEBASE in "TbPath", RESIGN and USE_BOOK in
// xboard's feature lines.
TEST_F(InstalledEngine, ConfigurationBesideElseSharedThenTheUsersOwn) {
    const struct {
        const char *beside, *shared, *user, *tbPath, *resign, *useBook;
    } cases[] = {
        {nullptr, "TABLEBASE=/shared\nUSE_BOOK=0\n", nullptr, "/shared", "1", "0"},
        {"TABLEBASE=/beside\n", "TABLEBASE=/shared\nUSE_BOOK=0\n", nullptr, "/beside", "1", "1"},
        {nullptr, "TABLEBASE=/shared\nUSE_BOOK=0\n", "RESIGN=0\n", "/shared", "0", "0"},
        {"TABLEBASE=/beside\nRESIGN=0\n", nullptr, "TABLEBASE=/user\nUSE_BOOK=0\n", "/user", "0", "0"},
        {nullptr, nullptr, nullptr, "", "1", "1"},
    };
    const std::string user = home.file(".config/torvane/torvane.cfg");
    const std::string files[] = {prefix.file("games/torvane.cfg"), shared() + "/torvane.cfg", user};
    for (const auto &c : cases) {
        const char *texts[] = {c.beside, c.shared, c.user};
        for (int i = 0; i < 3; ++i) {
            fs::remove(files[i]);
            if (texts[i] != nullptr) write(files[i], texts[i]);
        }
        const std::string out = talk("protover 2\n");
        const std::string label = std::string("case TbPath ") + c.tbPath;
        EXPECT_NE(out.find(std::string("TbPath=<") + c.tbPath + ">\n"), std::string::npos) << label << "\n" << out;
        EXPECT_NE(out.find(std::string("feature option=\"RESIGN -check ") + c.resign + "\""), std::string::npos)
            << label << "\n"
            << out;
        EXPECT_NE(out.find(std::string("feature option=\"USE_BOOK -check ") + c.useBook + "\""), std::string::npos)
            << label << "\n"
            << out;
    }
}

// $XDG_CONFIG_HOME, when set, is where the user's own file lies instead of ~/.config.
TEST_F(InstalledEngine, TheUsersFileFollowsXdgConfigHome) {
    ScratchDir elsewhere;
    write(home.file(".config/torvane/torvane.cfg"), "TABLEBASE=/home-config\n");
    write(elsewhere.file("torvane/torvane.cfg"), "TABLEBASE=/xdg-config\n");
    ScopedVariable xdg("XDG_CONFIG_HOME", elsewhere.path());
    EXPECT_NE(talk("ping 1\n").find("TbPath=</xdg-config>\n"), std::string::npos);
}

// With no book beside it the engine plays from the shared one, and UCI names that one as the default.
TEST_F(InstalledEngine, BookFromTheSharedFolder) {
    write(shared() + "/Torvane.bo2", oddBook());
    const std::string uci = talk("uci\nquit\n");
    EXPECT_NE(uci.find("option name BookFile type string default " + shared() + "/Torvane.bo2\n"), std::string::npos)
        << uci;
    EngineProcess engine(binary(), work.path());
    engine.send("xboard\nprotover 2\nnew\nst 1\ne2e4");
    EXPECT_TRUE(engine.waitFor("move g8h6\n", 20000)) << engine.output();
    engine.send("quit");
    engine.finish();
}

// A game log that cannot be opened where the command path names it (here a folder stands in its
// way) goes to the user's data folder, made as needed, or to $XDG_DATA_HOME when that is set;
// without either the engine runs on without a log.
TEST_F(InstalledEngine, GameLogFallsBackToTheUsersDataFolder) {
    fs::create_directory(work.file("torvane.log"));
    const std::string game = "new\nforce\ne2e4\nquit\n";
    talk(game);
    EXPECT_NE(readFile(home.file(".local/share/torvane/torvane.log")).find("1.   e4 ({})\n"), std::string::npos);
    {
        ScratchDir data;
        ScopedVariable xdg("XDG_DATA_HOME", data.path());
        talk(game);
        EXPECT_NE(readFile(data.file("torvane/torvane.log")).find("1.   e4 ({})\n"), std::string::npos);
    }
    ScopedVariable noHome("HOME", std::nullopt);
    EXPECT_NE(talk("new\nforce\ne2e4\nping 2\n").find("pong 2"), std::string::npos);
}

// Where the command path's log opens, it stays there: the user's folder is not touched.
TEST_F(InstalledEngine, GameLogWhereTheCommandPathNamesIt) {
    talk("new\nforce\ne2e4\nquit\n");
    EXPECT_NE(work.read("torvane.log").find("1.   e4 ({})\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(home.file(".local")));
}

}  // namespace
