// fixturesim printing saver runs.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/temp_folder.h"
#include "tools/fixturesim_cli.h"

namespace fs {
namespace {

struct SimOutput {
    int status;
    std::vector<std::string> lines;
    std::string err;
};

// Runs the tool inside the test process with string streams in place of its outputs. Splitting
// with getline leaves no empty entry after a final line end, so the last line is the last event.
SimOutput fixturesim(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    SimOutput o;
    o.status = sim::runFixtureSim(args, out, err);
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) o.lines.push_back(line);
    o.err = err.str();
    return o;
}

bool hasLine(const SimOutput& o, const std::string& line) {
    return std::find(o.lines.begin(), o.lines.end(), line) != o.lines.end();
}

// Counts the lines that contain the piece, not its occurrences, so a line holding it twice counts
// once.
int countOf(const SimOutput& o, const std::string& piece) {
    return static_cast<int>(std::count_if(o.lines.begin(), o.lines.end(),
                                          [&](const std::string& l) { return l.find(piece) != std::string::npos; }));
}

struct FixtureSimSaver : ::testing::Test {
    test::TempFolder folder;
    std::vector<std::string> args(std::vector<std::string> more) {
        // The fixed clock keeps runs independent of the real date. A test's own options follow, so
        // its "--" and the command line come last.
        std::vector<std::string> a = {"--folder", folder.path(), "--now", "2027-03-06T14:00:00"};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
};

TEST_F(FixtureSimSaver, PrintsAShortRunUpToTheKeyThatEndsIt) {
    // The saver arms at 3600 ms, so the key at 3700 ends the run long before its 10000 ms are
    // over.
    const SimOutput o = fixturesim(args({"--run", "10000", "--at", "3700", "key", "--", "/s"}));
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_GE(o.lines.size(), 4u);
    EXPECT_EQ(o.lines[0], R"({"t":0,"kind":"cursor","visible":false})");
    EXPECT_EQ(o.lines[1],
              R"({"t":0,"kind":"window","name":"screenSaverWindow","caption":"Screensaver Main Form","event":"shown"})");
    EXPECT_TRUE(hasLine(o, R"({"t":1500,"kind":"visible","name":"Picture1","visible":false,"left":5572.5,"top":4192.5})"));
    EXPECT_TRUE(hasLine(o, R"({"t":1500,"kind":"visible","name":"PicLogo","visible":true,"left":6322.5,"top":576})"));
    EXPECT_EQ(countOf(o, R"("kind":"message")"), 2);
    // The piece stops before the message's text, which this test leaves open.
    EXPECT_EQ(countOf(o, R"({"t":1500,"kind":"message","text":)"), 1);
    EXPECT_EQ(countOf(o, R"({"t":3000,"kind":"message","text":)"), 1);
    EXPECT_EQ(o.lines[o.lines.size() - 2], R"({"t":3700,"kind":"cursor","visible":true})");
    EXPECT_EQ(o.lines.back(), R"({"t":3700,"kind":"exit"})");
}

TEST_F(FixtureSimSaver, TheSeedAndTheClockMakeARunReproducible) {
    const auto run = [&](const char* seed) {
        return fixturesim(args({"--seed", seed, "--run", "200000", "--", "/s"})).lines;
    };
    const auto first = run("4");
    // Guards the comparisons below, which would say little about two nearly empty runs.
    EXPECT_GT(first.size(), 30u);
    EXPECT_EQ(first, run("4"));
    EXPECT_NE(first, run("5"));
}

TEST_F(FixtureSimSaver, TheScreenOptionSetsTheScreenInTwips) {
    const SimOutput o = fixturesim(args({"--screen", "20000x15000", "--run", "1500", "--", "/s"}));
    ASSERT_EQ(o.status, 0) << o.err;
    // The splash is centred. On the default 15360 x 11520 its corner at (5572.5, 4192.5) means a
    // size of 4215 x 3135, so here left is (20000 - 4215) / 2 = 7892.5 and top is (15000 - 3135) /
    // 2 = 5932.5.
    EXPECT_TRUE(hasLine(o, R"({"t":1500,"kind":"visible","name":"Picture1","visible":false,"left":7892.5,"top":5932.5})"));
}

TEST_F(FixtureSimSaver, ActionsOnElementsTheWindowLacksAreRefused) {
    const SimOutput o = fixturesim(args({"--run", "5000", "--at", "4000", "click:PicNothing", "--", "/s"}));
    // Status 2 stands for a refused command line: here an unknown element, below a screen size
    // without a height and an unknown action.
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("PicNothing"), std::string::npos) << o.err;
    EXPECT_EQ(fixturesim(args({"--screen", "20000", "--", "/s"})).status, 2);
    EXPECT_EQ(fixturesim(args({"--at", "10", "wiggle", "--", "/s"})).status, 2);
}

}  // namespace
}  // namespace fs
