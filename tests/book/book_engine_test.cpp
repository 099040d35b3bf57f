// The engine with a book beside it (or in its working directory): book replies come at once with a
// single thinking line, and the configuration can turn the book off.
#include <gtest/gtest.h>

#include <string>

#include "support/book_files.h"
#include "support/engine_process.h"

namespace {

// The engine's reply to 1.e4 and the thinking lines printed for it.
std::string replyToE4(const std::string &binary, const std::string &workDir, std::string &thinking) {
    EngineProcess engine(binary, workDir);
    engine.send("xboard\nprotover 2\nnew\npost\nst 1\ne2e4");
    bool moved = engine.waitFor("move ", WAIT_MS);
    engine.send("quit");
    engine.finish();
    if (!moved) return "";
    const std::string &out = engine.output();
    size_t at = out.find("move ");
    size_t lineStart = out.rfind("done=1", at);
    thinking = out.substr(lineStart == std::string::npos ? 0 : lineStart, at - lineStart);
    return out.substr(at + 5, out.find('\n', at) - at - 5);
}

int thinkingLines(const std::string &text) {
    int lines = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        if (at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9') ++lines;
    return lines;
}

}  // namespace

TEST(BookEngine, RepliesFromTheBookBesideItOrInTheWorkingDirectory) {
    std::string thinking;
    {
        ScratchDir dir;
        std::string binary = dir.copyEngine();
        dir.write("Torvane.bo2", oddBook());
        EXPECT_EQ(replyToE4(binary, dir.path(), thinking), "g8h6");
        EXPECT_EQ(thinkingLines(thinking), 1) << thinking;
    }
    {
        ScratchDir engineDir, workDir;
        std::string binary = engineDir.copyEngine();
        workDir.write("Rari.bo2", oddBook());
        EXPECT_EQ(replyToE4(binary, workDir.path(), thinking), "g8h6");
    }
}

TEST(BookEngine, UseBookZeroNeverAsksTheBook) {
    ScratchDir dir;
    std::string binary = dir.copyEngine();
    dir.write("Torvane.bo2", oddBook());
    dir.write("torvane.cfg", "USE_BOOK=0\n");
    std::string thinking;
    std::string reply = replyToE4(binary, dir.path(), thinking);
    EXPECT_FALSE(reply.empty());
    EXPECT_NE(reply, "g8h6");
    EXPECT_GT(thinkingLines(thinking), 1) << thinking;
}
