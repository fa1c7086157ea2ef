/*
 * Pins which command texts get an answer from standardOptionAnswer and what the answer says:
 * "--help" or "--version" alone gives the full text, while the other texts tried give an empty
 * optional. The last test then passes the same two options to entryRoutine on a simulated
 * platform, where neither mode may start and the first event must be the invalid-command-line box.
 */
#include "startup/standard_options.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"
#include "startup/entry.h"
#include "startup/product_identity.h"
#include "support/temp_folder.h"

namespace fs {
namespace {

using ID = ProductIdentity;

TEST(StandardOptions, HelpAndVersionAloneAreAnswered) {
    const std::optional<std::string> help = standardOptionAnswer("--help");
    ASSERT_TRUE(help);
    // rfind with start position 0 can match only at the very beginning, so this is a starts-with
    // check.
    EXPECT_EQ(help->rfind("Usage: fixturesaver /s | /c | /p | /a\n", 0), 0u) << *help;
    // Every switch the program takes is explained, and where to get help.
    for (const char* item : {"\n  /s ", "\n  /c ", "\n  /p ", "\n  /a ", "\n  -root ", "\n  -window-id ID ",
                             "\n  --help ", "\n  --version "})
        EXPECT_NE(help->find(item), std::string::npos) << item;
    EXPECT_NE(help->find(ID::ARGS_FILE), std::string::npos);
    EXPECT_NE(help->find("Support: " + ID::SUPPORT_EMAIL + "\n"), std::string::npos);
    EXPECT_EQ(help->find('\r'), std::string::npos) << "a terminal's lines end with LF alone";
    EXPECT_EQ(help->back(), '\n');

    EXPECT_EQ(standardOptionAnswer("--version"),
              "fixturesaver (" + ID::SCREENSAVER_NAME + ") " + ID::APP_VERSION + "\n" + ID::CREDITS_NOTICE + "\n");
}

TEST(StandardOptions, EveryOtherCommandTextGoesToTheEntryRoutine) {
    // The match is exact: other case, a missing or extra letter, a trailing space or a second
    // switch all leave the text unanswered.
    for (const char* command : {"", "/s", "/c", "/p 123", "/a", "-root", "--HELP", "--Version", "--help /s",
                                "/s --help", "--helpme", "--versio", "-h", "-v", "-help", "help", "--help "})
        EXPECT_FALSE(standardOptionAnswer(command)) << "command: " << command;
}

// On Windows nothing asks for the options, so they are command lines like any other: the entry
// routine answers them with the invalid-command-line message.
TEST(StandardOptions, TheEntryRoutineStillAnswersThemWithItsMessage) {
    for (const std::string command : {"--help", "--version"}) {
        test::TempFolder folder;
        sim::SimConfig config;
        config.folder = folder.path();
        sim::SimPlatform platform(config);
        SaverSettings settings;
        bool started = false;
        // Both startups set the same flag, so it shows whether either mode began.
        entryRoutine(platform, settings, command, ModeStartups{[&] { started = true; }, [&] { started = true; }});
        platform.entryReturned();
        EXPECT_FALSE(started);
        ASSERT_FALSE(platform.events().empty());
        const sim::Json& box = platform.events().front();
        EXPECT_EQ(box["kind"].asString(), "messagebox");
        EXPECT_EQ(box["text"].asString(), invalidCommandLineText(command));
    }
}

}  // namespace
}  // namespace fs
