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
              "Error (unknown command): setboardx 8/8\n"
              "Error (unknown command): results 1-0\n"
              "Error (unknown command): memoryx 64\n"
              "Error (unknown command): egtpathx gaviota /x\n"
              "Error (unknown command): optional X=1\n"
              "Error (unknown command): ucinewgames\n"
              "Error (unknown command): sdx 5\n"
              "Error (unknown command): stx 5\n"
              "Error (unknown command): partiex\n"
              "Error (unknown command): gox\n"
              "pong 7\n");
}

TEST_F(CommandWordsDialogue, UciWordsMatchOnlyAsWholeWords) {
    const std::string out = talk(
        "uci\nisreadyx\npositions startpos\nstopx\nsetoptions name Hash value 1\n"
        "ponderhits\nisready\n");
    EXPECT_EQ(out.substr(out.find("uciok\n") + 6),
              "info string Error (unknown command): isreadyx\n"
              "info string Error (unknown command): positions startpos\n"
              "info string Error (unknown command): stopx\n"
              "info string Error (unknown command): setoptions name Hash value 1\n"
              "info string Error (unknown command): ponderhits\n"
              "readyok\n");
}

}  // namespace
