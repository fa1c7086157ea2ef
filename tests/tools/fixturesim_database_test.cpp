// fixturesim's database outputs: --catalogue and --database-version, and its bad options.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "platform/sim/json.h"
#include "startup/product_identity.h"
#include "support/locale_forms.h"
#include "support/temp_folder.h"
#include "tools/fixturesim_cli.h"

namespace fs::sim {
namespace {

using ID = ProductIdentity;

struct SimRun {
    int status = 0;
    std::vector<std::string> lines;  // of standard output
    std::string err;
};

// Runs the tool inside the test process with string streams for its two outputs. Standard output
// is split at LF, so a final line end adds no empty entry; the error text stays whole, because the
// options test checks where its line end falls.
SimRun fixturesim(std::vector<std::string> args) {
    std::ostringstream out, err;
    SimRun r;
    r.status = runFixtureSim(args, out, err);
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
    r.err = err.str();
    return r;
}

const std::string kDatabase =
    "halmoor\r\nHalmoor FC\r\nSeason 2026-27\r\n7\r\n\r\n1\r\n-----\r\n"
    "Halmoor FC vs Brackenholt Rovers\r\nDERBY DAY!\r\nEnd special fixtures\r\n-----\r\n"
    "16 January 2027\r\nLeague\r\nBrackenholt Rovers vs Halmoor FC\r\n15:00\r\nHome\r\n"
    "01/02/2027\r\nCup\r\nHalmoor FC vs Wrexby\r\n19:45\r\nAway\r\nEnd Fixtures\r\n-----\r\n"
    "Founded in 1889.\r\nEnd Trivia\r\n-----\r\n"
    "MOT from \xA3" "29.99\r\nEnd Ads\r\n";

// Adds the three built-in advertisements behind those from the database, the order in which the
// catalogue line lists them.
Json builtInAds(Json ads) {
    ads.push(ID::FRIENDLY_URL);
    ads.push("Check out " + ID::SCREENSAVER_NAME + " site at\r\n" + ID::SITE_URL + " now!");
    ads.push("Get free upgrades for " + ID::SCREENSAVER_NAME + " at \r\n" + ID::SITE_URL +
             "\r\n(Also check out the screensaver setup screen)");
    return ads;
}

// Builds the expected line. The keys are set in the order they are printed, since the tests
// compare dumped text. The ad count is passed in because it leaves out the built-in ads: a clean
// load of kDatabase lists five ads but counts 2, and a failed load lists three and counts 0.
Json catalogue(Json fixtures, Json trivia, int triviaCount, Json ads, int adCount, Json specials) {
    const int fixtureCount = static_cast<int>(fixtures.items().size());
    const int specialCount = static_cast<int>(specials.items().size());
    return Json::object()
        .set("t", 0)
        .set("kind", "catalogue")
        .set("fixtures", fixtures)
        .set("fixtureCount", fixtureCount)
        .set("trivia", trivia)
        .set("triviaCount", triviaCount)
        .set("ads", builtInAds(ads))
        .set("adCount", adCount)
        .set("specials", specials)
        .set("specialCount", specialCount)
        .set("fixtureCursor", 1);
}

TEST(FixtureSimCatalogue, PrintsACleanLoadAsOneCatalogueLine) {
    test::TempFolder folder;
    folder.write(ID::DATABASE_FILE, kDatabase);
    const SimRun r = fixturesim({"--folder", folder.path(), "--now", "2027-01-16T14:00:00", "--catalogue"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The clock stands on the day of the first fixture, which gives it the TODAY mark. Its note
    // comes from the special fixture although that names the two teams the other way round. The
    // closing lines "End Trivia" and "End Ads" are expected as entries of their lists, which is
    // why both counts are 2.
    const Json expected = catalogue(
        Json::array({"DERBY DAY!\r\nLeague - Saturday, 16 January 2027\r\nBrackenholt Rovers vs Halmoor FC - K/O: "
                     "15:00 **TODAY!**",
                     "Cup - Monday, 01/02/2027\r\nHalmoor FC vs Wrexby - K/O: 19:45"}),
        Json::array({"Founded in 1889.", "End Trivia"}), 2, Json::array({"MOT from \xA3" "29.99", "End Ads"}), 2,
        Json::array({Json::object()
                         .set("note", "DERBY DAY!")
                         .set("firstTeam", "Halmoor FC")
                         .set("secondTeam", "Brackenholt Rovers")}));
    EXPECT_EQ(r.lines, std::vector<std::string>{expected.dump()});
    ASSERT_EQ(r.lines.size(), 1u);
    // The expected line is itself made by dump(), so the comparison above does not show which
    // bytes stand for the pound sign; this one looks for them directly.
    EXPECT_NE(r.lines[0].find("MOT from \xC2\xA3" "29.99"), std::string::npos) << "printed as UTF-8";
}

TEST(FixtureSimCatalogue, ReadsDatesInTheChosenOrder) {
    test::TempFolder folder;
    folder.write(ID::DATABASE_FILE, kDatabase);
    const SimRun r = fixturesim(
        {"--folder", folder.path(), "--now", "2026-12-30T09:00:00", "--date-order", "MDY", "--catalogue"});
    // Month first, "01/02/2027" is 2 January, a Saturday; in the test above, without the option,
    // the same text is 1 February, a Monday. The clock is set to 30 December so that the fixture
    // lies ahead under either reading.
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_NE(r.lines[0].find("Cup - Saturday, 01/02/2027"), std::string::npos) << r.lines[0];
}

// The regional patterns as a desktop reports them: each locale's own date and kick-off forms read.
TEST(FixtureSimCatalogue, ReadsTheShortFormsOfTheGivenPatterns) {
    for (const test::LocaleForm& l : test::kQtLocaleForms) {
        SCOPED_TRACE(l.locale);
        test::TempFolder folder;
        std::string db = kDatabase;
        // The 10 and 5 are the lengths of the texts taken out; the locale's own text may be
        // shorter or longer.
        db.replace(db.find("01/02/2027"), 10, l.dateText);
        db.replace(db.find("19:45"), 5, l.timeText);
        folder.write(ID::DATABASE_FILE, db);
        const SimRun r = fixturesim({"--folder", folder.path(), "--now", "2026-12-30T09:00:00", "--date-pattern",
                                     l.datePattern, "--time-pattern", l.timePattern, "--catalogue"});
        EXPECT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 1u) << "an error box";
        // Each row's date is 13 January 2028, a Thursday, so the weekday proves that day, month
        // and year were read in the right places, even from "1/13/28". The date and time must come
        // back as written. The backslashes are doubled because the printed line holds JSON
        // escapes, and the closing quote shows that nothing follows the time.
        EXPECT_NE(r.lines[0].find(std::string("Cup - Thursday, ") + l.dateText + "\\r\\nHalmoor FC vs Wrexby - K/O: " +
                                  l.timeText + "\""),
                  std::string::npos)
            << r.lines[0];
    }
    // Under the order alone, as before, the Hungarian form is no date.
    test::TempFolder folder;
    std::string db = kDatabase;
    db.replace(db.find("01/02/2027"), 10, "2028. 01. 13.");
    folder.write(ID::DATABASE_FILE, db);
    const SimRun r = fixturesim({"--folder", folder.path(), "--now", "2026-12-30T09:00:00", "--date-order", "YMD",
                                 "--catalogue"});
    // Two lines mean an error box followed by the catalogue. The same date text loads in the loop
    // above, where the hu_HU pattern "yyyy. MM. dd." is given.
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_NE(r.lines[0].find("Error code: 1020\\r\\n"), std::string::npos) << r.lines[0];
}

// With no database in the folder, the message stands in as the only fixture and the only trivia
// item. It still counts as success: status 0, and one line, so no error box is printed.
TEST(FixtureSimCatalogue, PrintsTheSubstituteOfAFailedLoad) {
    test::TempFolder folder;
    const SimRun r = fixturesim({"--folder", folder.path(), "--catalogue"});
    EXPECT_EQ(r.status, 0);
    const std::string message = "The Halmoor team information database could not be found.";
    EXPECT_EQ(r.lines, std::vector<std::string>{catalogue(Json::array({message}), Json::array({message}), 1,
                                                          Json::array(), 0, Json::array())
                                                    .dump()});
}

TEST(FixtureSimCatalogue, PrintsTheErrorBoxBeforeTheCatalogue) {
    test::TempFolder folder;
    std::string bad = kDatabase;
    // Spoils the Cup fixture's time, so that loading fails after one fixture has already been
    // read.
    bad.replace(bad.find("19:45"), 5, "TBC");
    folder.write(ID::DATABASE_FILE, bad);
    const SimRun r = fixturesim({"--folder", folder.path(), "--now", "2027-01-10T09:00:00", "--catalogue"});
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 2u);
    const std::string box = r.lines[0];
    EXPECT_EQ(box.rfind("{\"t\":0,\"kind\":\"messagebox\",\"style\":64,\"title\":\"An error occurred - contact " +
                            ID::SCREENSAVER_COMPANY + " tech support\",\"text\":\"There was an error",
                        0),
              0u)
        << box;
    EXPECT_NE(box.find("Error code: 1021\\r\\n"), std::string::npos) << box;
    EXPECT_NE(box.find("Line 20 of halmoor.sdf, \\\"TBC\\\", is not a kick-off time"), std::string::npos) << box;
    EXPECT_NE(box.find("\"answer\":1}"), std::string::npos) << box;
    EXPECT_EQ(r.lines[1].rfind("{\"t\":0,\"kind\":\"catalogue\",\"fixtures\":[\"DERBY DAY!", 0), 0u) << r.lines[1];
    // What was read before the bad line is kept, here the derby; the trivia section comes after it
    // in the file and stays empty.
    EXPECT_NE(r.lines[1].find("\"fixtureCount\":1,\"trivia\":[],\"triviaCount\":0,"), std::string::npos)
        << r.lines[1];
}

// A folder without a database gives -1 and not an error. The 7 is the fourth line of kDatabase.
// The two runs also give the options in opposite orders.
TEST(FixtureSimDatabaseVersion, PrintsTheVersionOrMinusOne) {
    test::TempFolder folder;
    EXPECT_EQ(fixturesim({"--folder", folder.path(), "--database-version"}).lines,
              std::vector<std::string>{R"({"t":0,"kind":"databaseVersion","value":-1})"});
    folder.write(ID::DATABASE_FILE, kDatabase);
    const SimRun r = fixturesim({"--database-version", "--folder", folder.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines, std::vector<std::string>{R"({"t":0,"kind":"databaseVersion","value":7})"});
}

// Among the cases are an unknown option, missing, empty and malformed values, a day that does not
// exist (30 February), and pairs that exclude each other: two outputs at once, or a date order
// together with a date pattern.
TEST(FixtureSimOptions, ABadOptionGivesStatusTwoAndOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frobnicate"},
        {"--date-order", "DDMMYY", "--catalogue"},
        {"--now", "2027-02-30T12:00:00", "--catalogue"},
        {"--now", "tomorrow"},
        {"--folder"},
        {"--answer", "9"},
        {"--catalogue", "--database-version"},
        {"--at", "100", "dance"},
        {"--screen", "wide"},
        {"--date-order", "YMD", "--date-pattern", "yyyy. MM. dd.", "--catalogue"},
        {"--date-pattern", "", "--catalogue"},
        {"--time-pattern"},
    };
    for (const auto& args : cases) {
        const SimRun r = fixturesim(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_TRUE(r.lines.empty()) << args[0];
        // This must come before the line-end check: for an empty text, size() - 1 wraps round to
        // npos, which equals the result of the failed find.
        ASSERT_FALSE(r.err.empty()) << args[0];
        EXPECT_EQ(r.err.rfind("fixturesim: ", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

// On Linux the words after "--" are the terminal's UTF-8, as the Qt program reads its own command
// line; the program sees them in its code page, and a character the code page lacks becomes "?".
// Windows hands main the bytes of its ANSI code page, the program's own already.
TEST(FixtureSimCommandText, IsReadInTheSystemsEncoding) {
    test::TempFolder folder;
    const struct {
        std::vector<std::string> words;
        std::string shown;  // UTF-8, as printed
    } cases[] = {
#ifdef _WIN32
        {{"/x\xE9\xA3"}, "(/x\xC3\xA9\xC2\xA3)"},
        {{"a", "\x80"}, "(a \xE2\x82\xAC)"},
#else
        {{"/x\xC3\xA9\xC2\xA3"}, "(/x\xC3\xA9\xC2\xA3)"},
        {{"a", "\xE2\x82\xAC"}, "(a \xE2\x82\xAC)"},  // the euro sign is in the code page
        {{"/x\xC5\x91"}, "(/x?)"},                 // Hungarian o with double acute is not
#endif
    };
    for (const auto& c : cases) {
        // The words after "--" become the program's command text, joined by single spaces: "a" and
        // the euro sign show as "(a €)". None of them is a valid command, so the first printed
        // line is the box that quotes them back.
        std::vector<std::string> args = {"--folder", folder.path(), "--"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const SimRun r = fixturesim(args);
        ASSERT_FALSE(r.lines.empty());
        EXPECT_NE(r.lines[0].find("The command line specified " + c.shown + " was invalid."), std::string::npos)
            << r.lines[0];
    }
}

// Every address the program shows or opens names the publisher by one domain: the error boxes'
// web site and e-mail, the built-in advertisements, and the dialog's links.
TEST(FixtureSimIdentity, EveryTextNamesThePublishersOneDomain) {
    test::TempFolder folder;
    std::string bad = kDatabase;
    bad.replace(bad.find("19:45"), 5, "TBC");
    folder.write(ID::DATABASE_FILE, bad);
    std::string all;
    // Three runs gather the texts: a load that fails and then lists the ads, an invalid command
    // line, and the /c dialog with its links pressed one after another. The last run goes on to
    // 30000, past the final press at 24000.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--folder", folder.path(), "--now", "2027-01-10T09:00:00", "--catalogue"},
             {"--folder", folder.path(), "--", "x"},
             {"--folder", folder.path(), "--at", "1000", "press:Label15", "--at", "21000", "press:Label18", "--at",
              "22000", "press:Command4", "--at", "23000", "press:Command5", "--at", "24000", "press:Command3",
              "--run", "30000", "--", "/c"},
         }) {
        for (const std::string& line : fixturesim(args).lines) all += line + "\n";
    }
    const std::regex named(R"((?:https?://|@)([A-Za-z0-9.-]+)|([A-Za-z0-9.-]+)/football)");
    std::set<std::string> domains;
    int names = 0;
    for (auto it = std::sregex_iterator(all.begin(), all.end(), named); it != std::sregex_iterator(); ++it, ++names)
        domains.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    // The set hides repeats, so the matches are counted apart: without this, a run that printed
    // few addresses could still pass.
    EXPECT_GE(names, 10) << all;  // boxes, three built-in ads, four addresses opened
    EXPECT_EQ(domains, std::set<std::string>{ID::PUBLISHER_DOMAIN}) << all;
}

}  // namespace
}  // namespace fs::sim
