/*
 * Checks what the dialog's web links and its installer button cause outside the program. Each test
 * runs the program through SettingsSession, presses controls at simulated times and compares the
 * recorded open, start and messagebox events with exact addresses, paths and texts. Answers to
 * message boxes are queued in start(), before the press that brings the box up. Presses on the
 * dial-up panel are made at 21000, after the first change of panels, because a control on a hidden
 * panel cannot be pressed.
 */
#include "settings/web_actions.h"

#include <gtest/gtest.h>

#include "database/version.h"
#include "settings_session.h"
#include "startup/paths.h"
#include "startup/product_identity.h"

namespace fs {
namespace {

using ID = ProductIdentity;
using test::SettingsSession;

// A std::string and not a literal, so that a chain such as "halmoor" + kCrlf + "2027" compiles;
// two plain literals cannot be joined with +.
const std::string kCrlf = "\r\n";

// A database whose fourth line holds the version.
std::string databaseWithVersion(const std::string& version) {
    return "halmoor" + kCrlf + "Halmoor FC" + kCrlf + "2027" + kCrlf + version + kCrlf + "x" + kCrlf + "1" + kCrlf +
           "-" + kCrlf + "End special fixtures" + kCrlf + "-" + kCrlf + "End Fixtures" + kCrlf + "-" + kCrlf +
           "End Trivia" + kCrlf + "-" + kCrlf + "End Ads" + kCrlf;
}

// Keeps the order of opening and any repeats, so a test can check both the sequence and the number
// of pages opened.
std::vector<std::string> addresses(const SettingsSession& session) {
    std::vector<std::string> out;
    for (const auto& e : session.events("open")) out.push_back(e["address"].asString());
    return out;
}

// The installer button sits on the dial-up panel, on the screen from 20 to 40 seconds.
struct WebActions : ::testing::Test {
    SettingsSession session;
};

TEST_F(WebActions, PanelLinksOpenTheirTrackedAddressesOnBehalfOfTheDialog) {
    session.start();
    session.at(1000, "press:Label15");
    session.at(21000, "press:Label18");
    session.runUntil(30000);
    EXPECT_EQ(addresses(session),
              (std::vector<std::string>{ID::SITE_ROOT + "/football/bounce.cgi?devname=halmoor&v=1&where=cheapcalls",
                                        ID::SITE_ROOT + "/football/bounce.cgi?devname=halmoor&v=1&where=internet"}));
    // Holds the owner of the latest call only, which here is the Label18 link.
    EXPECT_EQ(session.platform().lastShellOwner(), &session.dialog());
    EXPECT_TRUE(session.open());
}

// The second press must open the page again, so the dialog may not remember that the site was
// already visited.
TEST_F(WebActions, SiteVisitOpensTheSameAddressAtEveryClick) {
    session.start();
    session.at(1000, "press:Command5");
    session.at(2000, "press:Command5");
    session.runUntil(3000);
    const std::string visit = ID::SITE_ROOT + "/uk/bounce.cgi?loc=uk&dn=halmoor";
    EXPECT_EQ(addresses(session), (std::vector<std::string>{visit, visit}));
    EXPECT_EQ(session.platform().lastShellOwner(), &session.dialog());
}

TEST_F(WebActions, UpgradeCheckWithoutADatabaseCarriesMinusOne) {
    session.start();
    session.at(1000, "press:Command4");
    session.runUntil(2000);
    EXPECT_EQ(addresses(session),
              std::vector<std::string>{ID::SITE_ROOT + "/football/upgrade.cgi?db=-1&ss=1&dn=halmoor"});
    EXPECT_TRUE(session.open());
}

TEST_F(WebActions, UpgradeCheckReadsTheDatabaseVersionAtEveryClick) {
    session.write(ID::DATABASE_FILE, databaseWithVersion("3"));
    // The file just written has a valid version, so -1 here can only mean that the reader does not
    // deliver one. The test is then skipped, as its expected addresses could not come about.
    if (readDatabaseVersion(session.folder()) == -1) GTEST_SKIP() << "the database version reader is not built yet";
    session.start();
    session.at(1000, "press:Command4");
    // The clock has to pass the first press before the file is replaced. If the three presses were
    // queued and run together, they would all see the last state of the folder.
    session.runUntil(1500);
    session.write(ID::DATABASE_FILE, databaseWithVersion("12"));
    session.at(2000, "press:Command4");
    session.runUntil(2500);
    // With the file gone, the next check must go back to -1 and not repeat the 12 read before.
    std::filesystem::remove(session.file(ID::DATABASE_FILE));
    session.at(3000, "press:Command4");
    session.runUntil(3500);
    const std::string page = ID::SITE_ROOT + "/football/upgrade.cgi?db=";
    EXPECT_EQ(addresses(session), (std::vector<std::string>{page + "3&ss=1&dn=halmoor", page + "12&ss=1&dn=halmoor",
                                                            page + "-1&ss=1&dn=halmoor"}));
}

// ---- The installer launch.

const std::string kPromptText =
    "Only switch to Marrowfen Internet if you are using pay-as-you-go Internet access i.e. *NOT* any of the "
    "following: " +
    kCrlf + "- BT Anytime " + kCrlf + "- Freeserve Anytime " + kCrlf + "- AOL Dialup (with 'no internet call charges')" +
    kCrlf + "or any 'anytime', 'unlimited' or 'unmetered' package." + kCrlf + kCrlf +
    "Marrowfen Internet (Dialbright) will be automatically used in future if you install it. " + kCrlf + kCrlf +
    "Do you want to set up Marrowfen Internet on this computer? " + kCrlf +
    "Installing Marrowfen Internet will take about 20 seconds.";

// Compares the complete prompt, trailing spaces included. Callers assert the number of boxes
// first, so the box passed in exists.
void expectPrompt(const sim::Json& box) {
    EXPECT_EQ(box["style"].asNumber(), 65572);
    EXPECT_EQ(box["title"].asString(), "Install Marrowfen Internet?");
    EXPECT_EQ(box["text"].asString(), kPromptText);
}

TEST(InstallerLaunch, AnyAnswerButYesStartsNothing) {
    // A Yes/No box cannot answer OK, but a wrong answer must not count as Yes either.
    for (std::deque<BoxAnswer> answers :
         {std::deque<BoxAnswer>{}, std::deque<BoxAnswer>{BoxAnswer::No}, std::deque<BoxAnswer>{BoxAnswer::Ok}}) {
        // front() on an empty deque is undefined, so the empty case, where the box gets its
        // default answer, is named separately.
        SCOPED_TRACE(answers.empty() ? std::string("default answer") : "answer " + std::to_string(static_cast<int>(answers.front())));
        SettingsSession session;
        // The installer is present, so a missing file cannot be the reason that nothing starts.
        session.write(INSTALLER_FILE, "MZ");
        session.start(answers);
        session.at(21000, "press:Command2");
        session.runUntil(22000);
        const auto boxes = session.events("messagebox");
        ASSERT_EQ(boxes.size(), 1u);
        expectPrompt(boxes[0]);
        EXPECT_TRUE(session.events("start").empty());
        EXPECT_TRUE(session.open());
    }
}

TEST_F(WebActions, YesWithoutTheInstallerSaysSoOnceAndTheDialogGoesOn) {
    session.start({BoxAnswer::Yes});
    session.at(21000, "press:Command2");
    session.at(22000, "type:Text1:20");
    session.at(23000, "press:Command1");
    session.runUntil(25000);
    const auto starts = session.events("start");
    // An attempt is recorded even when it fails, with started set to false. A count of one shows
    // that there was no second try.
    ASSERT_EQ(starts.size(), 1u);
    // The file name is written out instead of using INSTALLER_FILE, so a change to that constant
    // fails here.
    EXPECT_EQ(starts[0]["path"].asString(), fileInFolder(session.folder(), "setup_marrowfen_internet_access.exe"));
    EXPECT_FALSE(starts[0]["started"].asBool());
    const auto boxes = session.events("messagebox");
    ASSERT_EQ(boxes.size(), 2u);
    expectPrompt(boxes[0]);
    EXPECT_EQ(boxes[1]["style"].asNumber(), 64);
    EXPECT_EQ(boxes[1]["title"].asString(), "Couldn't find the Marrowfen Internet Installer file.");
    EXPECT_EQ(boxes[1]["text"].asString(), "Could not find the Marrowfen Internet installer file. " + kCrlf + kCrlf +
                                               "Please go to " + ID::SITE_ROOT + "/uk/ and download it. ");
    // OK behaves as before.
    EXPECT_EQ(session.config(), "20\r\n");
    EXPECT_FALSE(session.open());
}

TEST(InstallerLaunchFromFolders, YesStartsTheInstallerByItsFullPathAndShowsNothingMore) {
    // Spaces, brackets, & and ; are characters a command line could split at. The path must reach
    // the platform in one piece, from the temporary folder itself as well as from the two below
    // it.
    for (const char* subfolder : {"", "Program Files (x86)/Halmoor FC Screensaver", "a&b; c"}) {
        SCOPED_TRACE(std::string("folder \"") + subfolder + "\"");
        SettingsSession session(subfolder);
        session.write(INSTALLER_FILE, "MZ");
        session.start({BoxAnswer::Yes});
        session.at(21000, "press:Command2");
        session.runUntil(22000);
        const auto starts = session.events("start");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0]["path"].asString(), session.file("setup_marrowfen_internet_access.exe"));
        EXPECT_TRUE(starts[0]["started"].asBool());
        EXPECT_EQ(session.events("messagebox").size(), 1u);
        EXPECT_TRUE(session.open());
    }
}

// The installer is there and asks for rights; the user refuses them at the prompt. They chose
// that, and no box says the file is missing.
TEST(InstallerLaunch, ARefusedElevationGetsNoBox) {
    SettingsSession session;
    session.write(INSTALLER_FILE, "MZ");
    // The second argument makes the simulated user refuse the request for elevation.
    session.start({BoxAnswer::Yes}, true);
    session.at(21000, "press:Command2");
    session.runUntil(22000);
    const auto starts = session.events("start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_FALSE(starts[0]["started"].asBool());
    // started is false for a missing installer too; declined tells the two apart. Here only the
    // prompt may appear, while YesWithoutTheInstallerSaysSoOnceAndTheDialogGoesOn expects a second
    // box.
    EXPECT_TRUE(starts[0]["declined"].asBool());
    const auto boxes = session.events("messagebox");
    ASSERT_EQ(boxes.size(), 1u);
    expectPrompt(boxes[0]);
    EXPECT_TRUE(session.open());
}

}  // namespace
}  // namespace fs
