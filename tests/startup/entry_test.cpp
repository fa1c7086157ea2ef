#include "startup/entry.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"
#include "startup/product_identity.h"
#include "startup/saver_instance.h"
#include "support/temp_folder.h"

namespace fs {
namespace {

struct Outcome {
    std::string mode;  // "saver", "settings" or ""
    std::vector<sim::Json> events;
};

Outcome runEntry(const std::string& commandText, const std::string* argsFile = nullptr,
                 std::vector<std::string> windows = {}) {
    test::TempFolder folder;
    if (argsFile) folder.write(ProductIdentity::ARGS_FILE, *argsFile);
    sim::SimConfig config;
    config.folder = folder.path();
    config.windows = std::move(windows);
    sim::SimPlatform platform(config);
    SaverSettings settings;
    Outcome out;
    entryRoutine(platform, settings, commandText,
                 ModeStartups{[&] { out.mode = "saver"; }, [&] { out.mode = "settings"; }});
    platform.entryReturned();
    out.events = platform.events();
    return out;
}

TEST(EntryRoutine, PicksTheModeByTheLowerCasedHead) {
    struct Case {
        const char* command;
        const char* mode;
    };
    const Case cases[] = {
        {"/s", "saver"},     {"/S", "saver"},         {"/saver", "saver"}, {"/c", "settings"},
        {"/c:1234", "settings"}, {"/C", "settings"},  {"/s /c", "saver"},  {"-s", ""},
        {"", ""},            {"x/s", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(runEntry(c.command).mode, c.mode) << "command: " << c.command;
}

TEST(EntryRoutine, SettingsWinWhenBothSwitchesMatchTheHead) {
    const std::string args = "/x\r\n/x\r\n";
    EXPECT_EQ(runEntry("/x", &args).mode, "settings");
}

TEST(EntryRoutine, ArgsFileSwitchesAreUsedAsStored) {
    const std::string emptyFirst = "\r\n/c\r\n";
    EXPECT_EQ(runEntry("", &emptyFirst).mode, "saver");
    const std::string capitals = "/Q\r\n/c\r\n";
    EXPECT_EQ(runEntry("/Q", &capitals).mode, "");  // the head is lower-cased, the switch is not
    EXPECT_EQ(runEntry("/s", &capitals).mode, "");
}

TEST(EntryRoutine, PreviewEndsAtOnceWithoutAnything) {
    const Outcome o = runEntry("/p 1234");
    EXPECT_EQ(o.mode, "");
    ASSERT_EQ(o.events.size(), 1u);
    EXPECT_EQ(o.events[0]["kind"].asString(), "exit");
}

TEST(EntryRoutine, PasswordSwitchShowsThePasswordMessage) {
    const Outcome o = runEntry("/a 99");
    ASSERT_EQ(o.events.size(), 2u);
    const sim::Json& box = o.events[0];
    EXPECT_EQ(box["kind"].asString(), "messagebox");
    EXPECT_EQ(box["style"].asNumber(), 64);
    EXPECT_EQ(box["title"].asString(), "Halmoor FC Screensaver: password protection not supported.");
    EXPECT_EQ(box["text"].asString(),
              "Unfortunately, the Halmoor FC Screensaver does not support password protection. \r\n\r\n"
              "Please visit our site regularly for information on when this feature will be added:\r\n" +
                  ProductIdentity::SITE_URL + "\r\n\r\nSorry for any inconvenience caused.");
    EXPECT_EQ(o.events[1]["kind"].asString(), "exit");
}

// What a run that opens no mode shows: "preview" (it ends at once, showing nothing), "password"
// or "invalid" (the box of that name, then the end), or the mode it opened.
std::string outcomeOf(const std::string& commandText) {
    const Outcome o = runEntry(commandText);
    if (!o.mode.empty()) return o.mode;
    if (o.events.size() == 1 && o.events[0]["kind"].asString() == "exit") return "preview";
    if (o.events.size() != 2 || o.events[0]["kind"].asString() != "messagebox" ||
        o.events[1]["kind"].asString() != "exit")
        return "unexpected events";
    const std::string title = o.events[0]["title"].asString();
    if (title == passwordMessageTitle()) return "password";
    if (title == invalidCommandLineTitle()) return "invalid";
    return "box titled " + title;
}

// Only the head is compared with the two switches; "/p" and "/a" are looked for anywhere in the
// rest, "/p" first, and case counts there.
TEST(EntryRoutine, PreviewAndPasswordSwitchesAreFoundAnywhereInTheText) {
    const struct {
        const char* command;
        const char* outcome;
    } cases[] = {
        {"/p", "preview"},
        {" /p", "preview"},
        {"x/p", "preview"},
        {"1234 /p", "preview"},
        {"-preview /p 5", "preview"},
        {"abc/pdef", "preview"},
        {"/a", "password"},
        {" /a", "password"},
        {"x/a", "password"},
        {"99 /a", "password"},
        {"abc/adef", "password"},
        // Both: the preview is looked for first, wherever each stands.
        {"/a /p", "preview"},
        {"/p /a", "preview"},
        {"x /a 1 /p", "preview"},
        {"x/a/p", "preview"},
        // A switch in capitals is not found; one in small letters further on still is.
        {"/P /a", "password"},
        {"/A /p", "preview"},
        {"/P /A", "invalid"},
        // A head that matches a switch opens its mode whatever follows.
        {"/s /p", "saver"},
        {"/S /a", "saver"},
        {"/c /p", "settings"},
        {"/C /a", "settings"},
        // Near misses: no "/p" or "/a" as two characters together.
        {"/ p", "invalid"},
        {"p/", "invalid"},
        {"-p", "invalid"},
        {"\\p", "invalid"},
        {"/ a", "invalid"},
        {"a/", "invalid"},
        {"/x", "invalid"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcomeOf(c.command), c.outcome) << "command: \"" << c.command << '"';
}

TEST(EntryRoutine, SwitchSearchesCountCase) {
    for (const char* command : {"/P 1", "/A"}) {
        const Outcome o = runEntry(command);
        ASSERT_FALSE(o.events.empty());
        EXPECT_EQ(o.events[0]["title"].asString(), "Halmoor FC Screensaver error!") << command;
    }
}

TEST(EntryRoutine, InvalidCommandLineMessageQuotesTheCommandText) {
    const Outcome o = runEntry("");
    ASSERT_EQ(o.events.size(), 2u);
    const sim::Json& box = o.events[0];
    EXPECT_EQ(box["style"].asNumber(), 48);
    EXPECT_EQ(box["title"].asString(), "Halmoor FC Screensaver error!");
    const std::string expected =
        "This is a screensaver. It is not intended to be run as a stand-alone program. \r\n\r\n"
        "The command line specified () was invalid. \r\n\r\n"
        "If you are receiving this message instead of the screensaver running as \r\n"
        "intended, you may need to edit the screensaver INI file halmoor_ssargs.ini.\r\n"
        "Please read documentation for more information.\r\n\r\n"
        "If you require more help, please contact Marrowfen Entertainment UK technical support: \r\n\r\n"
        "E-mail: " + ProductIdentity::SUPPORT_EMAIL + "\r\nWeb: " + ProductIdentity::SITE_URL +
        "\r\n\r\nPlease make a note of the following information:\r\n\r\n"
        "App version: 1\r\nDevname: halmoor\r\n\r\nThank you, and sorry for any inconvenience.";
    EXPECT_EQ(box["text"].asString(), expected);
    EXPECT_NE(runEntry("-s").events[0]["text"].asString().find("specified (-s) was invalid. "), std::string::npos);
}

TEST(EntryRoutine, SecondSaverEndsSilentlyWhileASaverWindowExists) {
    const Outcome o = runEntry("/s", nullptr, {"Screensaver Main Form"});
    EXPECT_EQ(o.mode, "");
    ASSERT_EQ(o.events.size(), 1u);
    EXPECT_EQ(o.events[0]["kind"].asString(), "exit");
}

// The caption compares regardless of case, as Windows' own search does; otherwise exactly.
TEST(EntryRoutine, AnyWindowWhoseCaptionDiffersOnlyInCaseStopsASecondSaver) {
    const struct {
        const char* caption;
        bool stops;
    } cases[] = {
        {"screensaver main form", true},
        {"SCREENSAVER MAIN FORM", true},
        {"sCREENSAVER mAIN fORM", true},
        {"Screensaver Main Form 2", false},
        {"Screensaver Main For", false},
        {" Screensaver Main Form", false},
        {"Screensaver  Main Form", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(runEntry("/s", nullptr, {c.caption}).mode, c.stops ? "" : "saver");
    }
}

// Two starts at the same moment: neither finds a window yet, and the one that comes second to
// the lock ends as silently as when it finds the window.
TEST(EntryRoutine, ASaverStartWhileAnotherHoldsTheLockEndsSilently) {
    test::TempFolder folder;
    sim::SimConfig config;
    config.folder = folder.path();
    sim::SimPlatform platform(config);
    platform.setLockHeldElsewhere(SAVER_LOCK, true);
    SaverSettings settings;
    std::string mode;
    entryRoutine(platform, settings, "/s", ModeStartups{[&] { mode = "saver"; }, [&] { mode = "settings"; }});
    platform.entryReturned();
    EXPECT_EQ(mode, "");
    ASSERT_EQ(platform.events().size(), 1u);
    EXPECT_EQ(platform.events()[0]["kind"].asString(), "exit");
    EXPECT_TRUE(platform.locksHeld().empty());

    // The settings take no lock and are not stopped by it.
    entryRoutine(platform, settings, "/c", ModeStartups{[&] { mode = "saver"; }, [&] { mode = "settings"; }});
    EXPECT_EQ(mode, "settings");

    // Once it is free, the saver takes it before it starts, and holds it.
    platform.setLockHeldElsewhere(SAVER_LOCK, false);
    std::vector<std::string> heldAtStart;
    entryRoutine(platform, settings, "/s",
                 ModeStartups{[&] { heldAtStart = platform.locksHeld(); }, [&] { mode = "settings"; }});
    EXPECT_EQ(heldAtStart, std::vector<std::string>{SAVER_LOCK});
}

}  // namespace
}  // namespace fs
