// fixturesim running short settings sessions: what it prints and what it leaves on disk.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sim/json.h"
#include "startup/paths.h"
#include "startup/product_identity.h"
#include "support/temp_folder.h"
#include "tools/fixturesim_cli.h"

namespace fs {
namespace {

using ID = ProductIdentity;

// What one run of the tool leaves behind: its exit status, its standard output cut into lines, one
// event each, and its error text.
struct SimRun {
    int status = 0;
    std::vector<std::string> lines;
    std::string err;
};

// The tool runs inside the test process on string streams, so no program is launched. The lines
// are stored without their line ends.
SimRun fixturesim(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    SimRun r;
    r.status = sim::runFixtureSim(args, out, err);
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) r.lines.push_back(line);
    r.err = err.str();
    return r;
}

// The part that the shown and closed events have in common; each test puts the time before it and
// the event after it.
const std::string kWindow = R"("kind":"window","name":"setupWindow","caption":")" + ID::SCREENSAVER_NAME + " Setup\"";

TEST(FixtureSimSettings, TypingAndOkWritesTheConfigFileAndEndsTheRun) {
    test::TempFolder folder;
    // Each --at takes a time and an action, --run sets the time limit, and what follows -- is the
    // program's own command line. The run ends at 2500, long before the limit, because OK closes
    // the only window.
    const SimRun r = fixturesim({"--folder", folder.path(), "--at", "1000", "type:Text1: 12", "--at", "2500",
                              "press:Command1", "--run", "60000", "--", "/c"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.lines, (std::vector<std::string>{"{\"t\":0," + kWindow + ",\"event\":\"shown\"}",
                                                 "{\"t\":2500," + kWindow + ",\"event\":\"closed\"}",
                                                 R"({"t":2500,"kind":"exit"})"}));
    // The text is saved as typed, leading blank included, with a line end added. Reading it back
    // still gives 12, since readNumber skips blanks.
    EXPECT_EQ(folder.read(ID::CONFIG_FILE), " 12\r\n");
}

TEST(FixtureSimSettings, RecordsPanelsLinksAndTheInstallerStart) {
    test::TempFolder folder;
    // The given answer is used for the prompt that Command2 brings up. The command line differs
    // from the plain /c in its capital and in the number after the colon, and must open the same
    // window.
    const SimRun r = fixturesim({"--folder", folder.path(), "--answer", "6", "--at", "1000", "press:Label15", "--at",
                              "21000", "press:Command2", "--at", "25000", "close", "--run", "60000", "--", "/C:4711"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Dumping the path as JSON adds the quotes and escapes, so the comparison holds wherever the
    // temporary folder lies.
    const std::string installer = sim::Json(fileInFolder(folder.path(), "setup_marrowfen_internet_access.exe")).dump();
    // The panels change places at 20000 with no action behind it. The start reports false because
    // the fresh folder holds no installer.
    const std::vector<std::string> expected = {
        "{\"t\":0," + kWindow + ",\"event\":\"shown\"}",
        R"({"t":1000,"kind":"open","address":")" + ID::SITE_ROOT +
            R"(/football/bounce.cgi?devname=halmoor&v=1&where=cheapcalls"})",
        R"({"t":20000,"kind":"visible","window":"setupWindow","name":"Picture1","visible":false,"left":6840,"top":0})",
        R"({"t":20000,"kind":"visible","window":"setupWindow","name":"Picture2","visible":true,"left":6840,"top":0})",
        "",  // the prompt, then the start, then the box that says it failed
        R"({"t":21000,"kind":"start","path":)" + installer + R"(,"started":false})",
        "",
        "{\"t\":25000," + kWindow + ",\"event\":\"closed\"}",
        R"({"t":25000,"kind":"exit"})",
    };
    // The count is asserted first, since the loop and the checks after it index into the lines.
    ASSERT_EQ(r.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (!expected[i].empty()) {
            EXPECT_EQ(r.lines[i], expected[i]) << "line " << i;
        }
    // rfind with position 0 can match at the start alone, so this is a test for a prefix. The long
    // text of the box stays out of it.
    EXPECT_EQ(r.lines[4].rfind(R"({"t":21000,"kind":"messagebox","style":65572,"title":"Install Marrowfen Internet?")", 0),
              0u)
        << r.lines[4];
    EXPECT_NE(r.lines[4].find(R"("answer":6})"), std::string::npos) << r.lines[4];
    // The failed start leads to this second box at the same moment; the window stays open until it
    // is closed at 25000.
    EXPECT_EQ(r.lines[6].rfind(R"({"t":21000,"kind":"messagebox","style":64,"title":"Couldn't find)", 0), 0u)
        << r.lines[6];
    // Closing the window without OK must leave no config file behind.
    EXPECT_FALSE(folder.exists(ID::CONFIG_FILE));
}

// The times of the saver's messages in a run.
std::vector<long long> messageTimes(const SimRun& r) {
    // Skipping the 5 characters of {"t": leaves the number at the front, and stoll stops at the
    // comma, so {"t":1500,"kind" gives 1500. This needs t to stay the first key of an event.
    std::vector<long long> times;
    for (const std::string& line : r.lines)
        if (line.find(R"("kind":"message")") != std::string::npos) times.push_back(std::stoll(line.substr(5)));
    return times;
}

TEST(FixtureSimSettings, AProgramFolderThatCannotBeWrittenSavesIntoTheUsersFolderWhichTheSaverThenReads) {
    test::TempFolder root;
    // A file stands where the program folder's parent should be: no one can write there, root included.
    root.write("not-a-folder", "");
    const std::string program = root.file("not-a-folder") + "/program";
    // The test writes nothing under this path itself, so the file read back below can have come
    // from the save alone.
    const std::string user = root.file("settings") + "/halmoor";
    const SimRun save = fixturesim({"--folder", program, "--user-folder", user, "--at", "1000", "type:Text1:12",
                                    "--at", "2000", "press:Command1", "--run", "60000", "--", "/c"});
    EXPECT_EQ(save.status, 0) << save.err;
    // Falling back to the user's folder is silent: the events are those of an ordinary save, with
    // no message box.
    EXPECT_EQ(save.lines, (std::vector<std::string>{"{\"t\":0," + kWindow + ",\"event\":\"shown\"}",
                                                    "{\"t\":2000," + kWindow + ",\"event\":\"closed\"}",
                                                    R"({"t":2000,"kind":"exit"})"}));
    // Binary mode keeps the carriage return on every platform, so the comparison sees the bytes as
    // saved.
    std::ifstream in(fileInFolder(user, ID::CONFIG_FILE), std::ios::binary);
    std::ostringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), "12\r\n");

    // The saver of the same user: messages at 1.5 s and 3 s, then every 12 s.
    const SimRun run = fixturesim({"--folder", program, "--user-folder", user, "--now", "2027-01-16T12:00:00",
                                   "--run", "40000", "--", "/s"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(messageTimes(run), (std::vector<long long>{1500, 3000, 15000, 27000, 39000}));

    // Without the user's folder the saver keeps its default of 7 s.
    const SimRun other = fixturesim({"--folder", program, "--now", "2027-01-16T12:00:00", "--run", "40000", "--", "/s"});
    // The counterpart to the run above: with the same program folder and clock, the 12 s can have
    // come from the user's folder alone. After 38000 the next message would be due at 45000, past
    // the end of the run.
    EXPECT_EQ(messageTimes(other), (std::vector<long long>{1500, 3000, 10000, 17000, 24000, 31000, 38000}));
}

TEST(FixtureSimSettings, WhenNeitherFolderCanBeWrittenOkShowsTheCouldNotWriteBox) {
    test::TempFolder root;
    root.write("not-a-folder", "");
    // Both folders lie beneath a plain file, so the save fails in the first and then in the
    // fallback too.
    const SimRun r = fixturesim({"--folder", root.file("not-a-folder") + "/program", "--user-folder",
                                 root.file("not-a-folder") + "/user", "--at", "1000", "type:Text1:12", "--at", "2000",
                                 "press:Command1", "--run", "60000", "--", "/c"});
    // A save that fails is the program's business and is told to the user; the tool itself still
    // ends with status 0.
    EXPECT_EQ(r.status, 0) << r.err;
    // An ordinary save prints three lines, and the box adds the fourth, right after the shown
    // event.
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(r.lines[1].rfind(R"({"t":2000,"kind":"messagebox","style":48,"title":")", 0), 0u) << r.lines[1];
    EXPECT_NE(r.lines[1].find("could not write to the settings file " + ID::CONFIG_FILE), std::string::npos)
        << r.lines[1];
}

TEST(FixtureSimSettings, RefusesActionsOnControlsThatAreNotThere) {
    test::TempFolder folder;
    // The two refusals differ: here no element has the name, while Label1 below exists but cannot
    // be typed into. Both end with status 2 and one line of error text that names the element and
    // its window.
    const SimRun missing = fixturesim({"--folder", folder.path(), "--at", "10", "press:Command9", "--run", "100", "--",
                                    "/c"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "fixturesim: no element named Command9 on setupWindow\n");
    const SimRun label = fixturesim({"--folder", folder.path(), "--at", "10", "type:Label1:5", "--run", "100", "--",
                                  "/c"});
    EXPECT_EQ(label.status, 2);
    EXPECT_EQ(label.err, "fixturesim: Label1 on setupWindow is not a text box\n");
}

}  // namespace
}  // namespace fs
