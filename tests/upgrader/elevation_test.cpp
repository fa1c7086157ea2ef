// The desktop's database handler: when Gradewell runs through pkexec, and what the user is told
// when the administrator's rights are not given.
#include "upgrader/elevation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recorded_gradewell_port.h"
#include "upgrader/gradewell.h"

namespace gradewell {
namespace {

struct GradewellRun {
    std::string commandText;
    bool asAdministrator;
    bool operator==(const GradewellRun& o) const { return commandText == o.commandText && asAdministrator == o.asAdministrator; }
};

class RecordedElevationPort final : public ElevationPort {
public:
    std::string command;
    bool writable = false;
    int status = 0;  // what the run returns
    std::vector<GradewellRun> runs;
    std::vector<test::Box> boxes;

    std::string commandText() override { return command; }
    bool installFolderWritable() override { return writable; }
    int runGradewell(const std::string& commandText, bool asAdministrator) override {
        runs.push_back({commandText, asAdministrator});
        return status;
    }
    void messageBox(const std::string& text, const std::string& title, int style) override {
        boxes.push_back({text, title, style});
    }
};

TEST(OpenDatabase, AsksForTheAdministratorsRightsOnlyWhereTheyAreNeededAndTellsWhenTheyAreNotGiven) {
    const std::string file = "/home/ann/Downloads/new club.sdf";
    const struct {
        const char* name;
        std::string command;
        bool writable;
        int status;
        bool asAdministrator;
        const char* description;  // nullptr: no box of its own (Gradewell showed how it went)
    } cases[] = {
        {"an administrator's folder: through pkexec", file, false, 0, true, nullptr},
        {"a folder the user may write: as before", file, true, 0, false, nullptr},
        {"no file: Gradewell refuses by itself", "", false, 0, false, nullptr},
        {"the password prompt dismissed", file, false, PKEXEC_DISMISSED, true,
         "Installing a database needs administrator rights, and the password was not given. Nothing was changed."},
        {"the rights not granted", file, false, PKEXEC_NOT_AUTHORISED, true,
         "Installing a database needs administrator rights, and they were not granted. Nothing was changed."},
        {"no pkexec", file, false, RUN_NOT_STARTED, true,
         "Installing a database needs administrator rights, and pkexec, which asks for them, could not be started. "
         "Nothing was changed."},
        {"Gradewell killed", file, false, RUN_CRASHED, true, "Gradewell ended before it had finished."},
        {"Gradewell failing as this user", file, true, 3, false, "Gradewell ended before it had finished (exit status 3)."},
        // Only pkexec speaks in 126 and 127; Gradewell run directly does not.
        {"126 from Gradewell itself", file, true, PKEXEC_DISMISSED, false,
         "Gradewell ended before it had finished (exit status 126)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedElevationPort port;
        port.command = c.command;
        port.writable = c.writable;
        port.status = c.status;
        const int status = openDatabase(port);
        EXPECT_EQ(port.runs, (std::vector<GradewellRun>{{c.command, c.asAdministrator}}));
        if (!c.description) {
            EXPECT_TRUE(port.boxes.empty());
            EXPECT_EQ(status, 0);
            continue;
        }
        ASSERT_EQ(port.boxes.size(), 1u);
        EXPECT_EQ(port.boxes[0].title, failureTitle());
        EXPECT_EQ(port.boxes[0].text, failureText(c.description));
        EXPECT_EQ(port.boxes[0].style, MessageStyle::Stop);
        EXPECT_NE(status, 0);
    }
}

}  // namespace
}  // namespace gradewell
