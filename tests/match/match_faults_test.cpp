// torvane-match run as a program against scripted engines that misbehave on purpose: each fault is
// counted as the right kind, against the right engine, and the game is scored as the rules say.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "board/chess960_start.h"

#include "support/data_files.h"
#include "support/engine_process.h"
#include "support/tool_run.h"

namespace {

// The single quotes keep the script's path and its arguments together as one cmd value, so
// fakeEngine("scholar illegal 2") yields cmd='.../match/fake_engine.py scholar illegal 2' and the
// options that follow still belong to the engine.
std::string fakeEngine(const std::string &arguments) {
    return "cmd='" + dataFile("match/fake_engine.py") + " " + arguments + "'";
}

// Builds the exact text that the tests search for in the runner's JSON, so key order, spacing and
// the closing brace all count: a counter added or moved in the report fails every search until it
// is changed here too. The counters come in the same order as FaultCase::faults.
std::string faultsJson(const std::string &name, int time, int illegal, int crash, int stall, int falseClaim,
                       int rejected, int protocol) {
    return "\"" + name + "\": {\"time\": " + std::to_string(time) + ", \"illegal\": " + std::to_string(illegal) +
           ", \"crash\": " + std::to_string(crash) + ", \"stall\": " + std::to_string(stall) +
           ", \"falseClaim\": " + std::to_string(falseClaim) + ", \"rejectedMove\": " + std::to_string(rejected) +
           ", \"protocol\": " + std::to_string(protocol) + "}";
}

const std::string NoFaults = "0 0 0 0 0 0 0";

// One run of the parameterised test. Rows are filled by position, so a new field must be added to
// each row in the same place. The strings are joined into a command line, so an unused one is ""
// and not null.
struct FaultCase {
    // Also the source of the test's name, so labels must still differ once everything but letters
    // and digits has become an underscore.
    const char *label;
    // Given to both engines alike.
    const char *protocol;
    const char *bad;     // the first engine's script and fault; it plays White in the first game
    const char *good;    // the second engine's
    const char *runner;  // further runner options
    const char *result;  // of the first game
    int faults[7];       // the first engine's: time, illegal, crash, stall, false claim, rejected, protocol
};

// A fault that ends the game gives 0-1, as the first engine has White. Rows with 1-0 show oddities
// the match survives, even where one is counted, as with the unended feature line. A resignation
// loses without any fault. Silence and slowness share the clock 1+0 and differ in the grace: 1000
// with a silent engine ends in a stall, 20000 leaves the slow one time to answer and lose on time.
// The -maxmoves rows end as draws.
const FaultCase Cases[] = {
    {"mate over UCI", "uci", "scholar", "scholar", "", "1-0", {0, 0, 0, 0, 0, 0, 0}},
    {"mate over xboard", "xboard", "scholar", "scholar", "", "1-0", {0, 0, 0, 0, 0, 0, 0}},
    {"repetition", "uci", "repeat", "repeat", "", "1/2-1/2", {0, 0, 0, 0, 0, 0, 0}},
    {"illegal move", "uci", "scholar illegal 2", "scholar", "", "0-1", {0, 1, 0, 0, 0, 0, 0}},
    {"illegal move over xboard", "xboard", "scholar illegal 2", "scholar", "", "0-1", {0, 1, 0, 0, 0, 0, 0}},
    {"crash mid-game", "xboard", "scholar crash 2", "scholar", "", "0-1", {0, 0, 1, 0, 0, 0, 0}},
    {"crash mid-game over UCI", "uci", "scholar crash 4", "scholar", "", "0-1", {0, 0, 1, 0, 0, 0, 0}},
    {"no reply", "uci", "scholar silent 2", "scholar", "-each tc=1+0 -grace 1000", "0-1", {0, 0, 0, 1, 0, 0, 0}},
    {"no reply over xboard",
     "xboard",
     "scholar silent 2",
     "scholar",
     "-each tc=1+0 -grace 1000",
     "0-1",
     {0, 0, 0, 1, 0, 0, 0}},
    {"loss on time",
     "xboard",
     "scholar slow 2 2.5",
     "scholar",
     "-each tc=1+0 -grace 20000",
     "0-1",
     {1, 0, 0, 0, 0, 0, 0}},
    {"loss on time over UCI",
     "uci",
     "scholar slow 2 2.5",
     "scholar",
     "-each tc=1+0 -grace 20000",
     "0-1",
     {1, 0, 0, 0, 0, 0, 0}},
    {"false claim", "xboard", "scholar claim 2", "scholar", "", "0-1", {0, 0, 0, 0, 1, 0, 0}},
    {"resignation", "xboard", "scholar resign 2", "scholar", "", "0-1", {0, 0, 0, 0, 0, 0, 0}},
    {"rejected move", "xboard", "scholar reject 1", "scholar", "", "0-1", {0, 0, 0, 0, 0, 1, 0}},
    {"garbage lines", "uci", "scholar garbage", "scholar", "", "1-0", {0, 0, 0, 0, 0, 0, 0}},
    // The feature time leaves room for the script's start on a busy machine: an engine not heard
    // from within it gets the protocol's defaults and no fault.
    {"feature line never ended",
     "xboard",
     "scholar nodone",
     "scholar",
     "-featuretimeout 5000 -timeout 7000",
     "1-0",
     {0, 0, 0, 0, 0, 0, 1}},
    {"stalled at its start", "xboard", "scholar wakelate", "scholar", "", "1-0", {0, 0, 0, 0, 0, 0, 0}},
    {"silent at its first start", "xboard", "scholar silentonce", "scholar", "", "1-0", {0, 0, 0, 0, 0, 0, 0}},
    // The scripted engines play their pawn line only when set up for Chess960.
    {"Chess960 over UCI",
     "uci",
     "pawns",
     "pawns",
     "-variant fischerandom -maxmoves 3",
     "1/2-1/2",
     {0, 0, 0, 0, 0, 0, 0}},
    {"Chess960 over xboard",
     "xboard",
     "pawns",
     "pawns",
     "-variant fischerandom -maxmoves 3",
     "1/2-1/2",
     {0, 0, 0, 0, 0, 0, 0}},
    {"Chess960 castling over UCI",
     "uci",
     "castle960",
     "castle960",
     "-variant fischerandom -maxmoves 6",
     "1/2-1/2",
     {0, 0, 0, 0, 0, 0, 0}},
    {"Chess960 castling over xboard",
     "xboard",
     "castle960",
     "castle960",
     "-variant fischerandom -maxmoves 6",
     "1/2-1/2",
     {0, 0, 0, 0, 0, 0, 0}},
    {"no Chess960 over UCI", "uci", "pawns no960 0", "pawns", "-variant fischerandom", "0-1", {0, 0, 0, 0, 0, 0, 1}},
    {"no Chess960 over xboard",
     "xboard",
     "pawns no960 0",
     "pawns",
     "-variant fischerandom",
     "0-1",
     {0, 0, 0, 0, 0, 0, 1}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FaultCase; without it a failing case would be printed as raw bytes.
void PrintTo(const FaultCase &c, std::ostream *out) { *out << c.label; }

class MatchFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(MatchFaults, CountsTheFaultAndScoresTheGame) {
    const FaultCase &c = GetParam();
    ScratchDir dir;
    const std::string proto = std::string(" proto=") + c.protocol;
    // Only the first engine is given the scratch directory to work in. The row's own options come
    // last, so that its -each tc=1+0 follows the general tc=10+0.
    ToolRun run = runTool("torvane-match", "-engine name=bad " + fakeEngine(c.bad) + proto + " dir=" + dir.path() +
                                               " -engine name=good " + fakeEngine(c.good) + proto +
                                               " -each tc=10+0 -rounds 1 -concurrency 1 -openings file=none -json " +
                                               dir.file("r.json") + " -pgnout " + dir.file("g.pgn") + " " + c.runner);
    // An engine's fault is a result of the match and not a failure of the runner, so the exit
    // status is 0 even in the crash rows. Without a finished run the report files below would mean
    // nothing, hence the assertion that stops the test.
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string json = dir.read("r.json");
    const int *f = c.faults;
    EXPECT_NE(json.find(faultsJson("bad", f[0], f[1], f[2], f[3], f[4], f[5], f[6])), std::string::npos) << json;
    // The opponent must stay free of blame, whatever the first engine did.
    EXPECT_NE(json.find(faultsJson("good", 0, 0, 0, 0, 0, 0, 0)), std::string::npos) << json;
    EXPECT_NE(json.find(std::string("\"result\": \"") + c.result + "\""), std::string::npos) << json;
    // The PGN is written separately from the JSON report and must tell the same result.
    EXPECT_NE(dir.read("g.pgn").find(std::string("[Result \"") + c.result + "\"]"), std::string::npos);
    // Garbage is no fault, so that row expects seven zeros, yet the warnings count must not be 0.
    if (std::string(c.bad).find("garbage") != std::string::npos) {
        EXPECT_EQ(json.find("\"warnings\": {\"bad\": 0"), std::string::npos) << "garbage counts as warnings";
    }
}

// Makes one test for each row of Cases, so a failure names its script and a single row can be run
// by filter.
INSTANTIATE_TEST_SUITE_P(ScriptedEngines, MatchFaults, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<FaultCase> &info) {
                             // GoogleTest takes only letters, digits and underscores in a name:
                             // "mate over UCI" becomes mate_over_UCI. The cast to unsigned char is
                             // needed because isalnum is undefined for negative values.
                             std::string name;
                             for (const char *p = info.param.label; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// A crashed engine is started again for the next game, and the PGN opening's moves reach both
// protocols before the engines play on from them.
TEST(MatchRunner, RestartsAfterACrashAndPlaysFromThePgnOpening) {
    ScratchDir dir;
    // The comment and the variation must be skipped. With plies=4 the book ends after 2... Nc6, so
    // Qh5, the fifth ply, is left to the engine although the file holds it.
    dir.write("openings.pgn", "[Event \"a\"]\n\n1. e4 e5 2. Bc4 {a comment} Nc6 (2... Nf6) 3. Qh5 *\n");
    // One engine speaks xboard and the other UCI, so a single run sends the opening through both
    // protocols.
    ToolRun run =
        runTool("torvane-match", "-engine name=bad " + fakeEngine("scholar crashonce 6") +
                                     " proto=xboard dir=" + dir.path() + " -engine name=good " + fakeEngine("scholar") +
                                     " proto=uci -each tc=10+0 -rounds 1 -games 2" +
                                     " -openings file=" + dir.file("openings.pgn") + " plies=4 -concurrency 1 -json " +
                                     dir.file("r.json") + " -pgnout " + dir.file("g.pgn"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string json = dir.read("r.json"), pgn = dir.read("g.pgn");
    // One crash over both games: the second must be played to its end by the restarted engine.
    EXPECT_NE(json.find(faultsJson("bad", 0, 0, 1, 0, 0, 0, 0)), std::string::npos) << json;
    // Game 1: the first engine, White, crashes at Qxf7; game 2: it is Black and is mated.
    EXPECT_NE(json.find("\"game\": 1, \"round\": 1, \"white\": \"bad\", \"black\": \"good\", \"result\": \"0-1\""),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"game\": 2, \"round\": 1, \"white\": \"good\", \"black\": \"bad\", \"result\": \"1-0\""),
              std::string::npos)
        << json;
    EXPECT_NE(pgn.find("1. e4 {book} e5 {book} 2. Bc4 {book} Nc6 {book} 3. Qh5"), std::string::npos) << pgn;
    // The mate can only come from game 2, as game 1 breaks off at that very move.
    EXPECT_NE(pgn.find("Qxf7#"), std::string::npos) << pgn;
    // The five counts are pairs scoring 0, 0.5, 1, 1.5 and 2 points for the first engine; it lost
    // both games, so the one pair falls in the first.
    EXPECT_NE(json.find("\"pentanomial\": [1, 0, 0, 0, 0]"), std::string::npos) << json;
}

// Without an openings file a Chess960 match plays the start positions, each with both colours, and
// records the variant and the position.
TEST(MatchRunner, PlaysChess960FromItsStartPositionsWithBothColours) {
    ScratchDir dir;
    ToolRun run =
        runTool("torvane-match", "-engine name=a " + fakeEngine("pawns") + " proto=uci -engine name=b " +
                                     fakeEngine("pawns") + " proto=xboard -each tc=10+0 -variant fischerandom" +
                                     " -rounds 2 -games 2 -maxmoves 3 -concurrency 1 -json " + dir.file("r.json") +
                                     " -pgnout " + dir.file("g.pgn"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string json = dir.read("r.json"), pgn = dir.read("g.pgn");
    EXPECT_NE(json.find(faultsJson("a", 0, 0, 0, 0, 0, 0, 0)), std::string::npos) << json;
    EXPECT_NE(json.find(faultsJson("b", 0, 0, 0, 0, 0, 0, 0)), std::string::npos) << json;
    std::vector<std::string> fens;
    // The 6 is the length of the tag's opening up to and including its quote; the text from there
    // to the next quote is the FEN.
    for (size_t at = pgn.find("[FEN \""); at != std::string::npos; at = pgn.find("[FEN \"", at + 1))
        fens.push_back(pgn.substr(at + 6, pgn.find('"', at + 6) - at - 6));
    // Two rounds of two games. The indexing below relies on this count, so a mismatch ends the
    // test.
    ASSERT_EQ(fens.size(), 4u) << pgn;
    // With one game at a time the PGN keeps the playing order: entries 0 and 1 are the first
    // round's pair, 2 and 3 the second's. A pair shares its start, and the rounds differ.
    EXPECT_EQ(fens[0], fens[1]);
    EXPECT_EQ(fens[2], fens[3]);
    EXPECT_NE(fens[0], fens[2]);
    for (const std::string &fen : fens) {
        bool found = false;
        // Compares whole FEN strings, so castling field and counters must match as well as the
        // pieces. Once a match is found, the short circuit builds no further positions.
        for (int number = 0; number < CHESS960_POSITIONS; ++number) found = found || fen == chess960StartFen(number);
        EXPECT_TRUE(found) << fen;
    }
    size_t variants = 0;
    for (size_t at = pgn.find("[Variant \"Chess960\"]"); at != std::string::npos;
         at = pgn.find("[Variant \"Chess960\"]", at + 1))
        ++variants;
    EXPECT_EQ(variants, 4u) << pgn;
    EXPECT_NE(pgn.find("[SetUp \"1\"]"), std::string::npos) << pgn;
}

TEST(MatchRunner, RefusesABadCommandLine) {
    // In order: a single engine, a second engine without a time control, a malformed time control,
    // SPRT bounds the wrong way round, an unknown protocol, an odd number of games, and an unknown
    // variant.
    const char *lines[] = {
        "-engine cmd=x tc=1+0",
        "-engine cmd=x tc=1+0 -engine cmd=y",
        "-engine cmd=x tc=1+x -engine cmd=y tc=1",
        "-engine cmd=x tc=1 -engine cmd=y tc=1 -sprt elo0=5 elo1=0",
        "-engine cmd=x proto=winboard tc=1 -engine cmd=y tc=1",
        "-engine cmd=x tc=1 -engine cmd=y tc=1 -games 3",
        "-engine cmd=x tc=1 -engine cmd=y tc=1 -variant crazyhouse",
    };
    for (const char *line : lines) {
        ToolRun run = runTool("torvane-match", line);
        // Exactly 1, so that a runner ending in some other way does not pass for a refusal.
        EXPECT_EQ(run.status, 1) << line;
        EXPECT_NE(run.err.find("torvane-match: "), std::string::npos) << line;
    }
}

}  // namespace
