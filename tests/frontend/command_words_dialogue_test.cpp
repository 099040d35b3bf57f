// The command table through the real binary: a word that takes what follows it is a command only
// as a whole word, in either protocol; a longer word is read as a move, and is none.
#include <gtest/gtest.h>

#include <string>

#include "support/dialogue.h"

namespace {

class CommandWordsDialogue : public Dialogue {};

TEST_F(CommandWordsDialogue, WordsWithArgumentsMatchOnlyAsWholeWords) {
    EXPECT_EQ(talk("xboard\nsetboardx 8/8\nresults 1-0\nresult 1-0 {White wins}\nmemoryx 64\n"
                   "egtpathx gaviota /x\noptional X=1\nucinewgames\nsdx 5\nstx 5\npartiex\ngox\nping 7\n"),
              "Error (unknown command): SETBOARDx 8/8\n"
              "Error (unknown command): RESULTS 1-0\n"
              "Error (unknown command): MEMORYX 64\n"
              "Error (unknown command): EGTPATHx gaviota /x\n"
              "Error (unknown command): OPTIONAL X=1\n"
              "Error (unknown command): UCINEWGAMES\n"
              "Error (unknown command): SDX 5\n"
              "Error (unknown command): STX 5\n"
              "Error (unknown command): PARTIEX\n"
              "Error (unknown command): GOX\n"
              "pong 7\n");
}

TEST_F(CommandWordsDialogue, UciWordsMatchOnlyAsWholeWords) {
    const std::string out = talk(
        "uci\nisreadyx\npositions startpos\nstopx\nsetoptions name Hash value 1\n"
        "ponderhits\nisready\n");
    EXPECT_EQ(out.substr(out.find("uciok\n") + 6),
              "info string Error (unknown command): ISREADYX\n"
              "info string Error (unknown command): positions startpos\n"
              "info string Error (unknown command): STOPX\n"
              "info string Error (unknown command): SETOPTIONs name Hash value 1\n"
              "info string Error (unknown command): PONDERHITS\n"
              "readyok\n");
}

}  // namespace
