// The Windows handler of database files: Gradewell started elevated on the path, whole, and one
// box that says nothing was changed, and why, whenever Windows does not start it.
#include "upgrader/launch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recorded_gradewell_port.h"
#include "upgrader/gradewell.h"

namespace gradewell {
namespace {

class RecordedLaunchPort final : public LaunchPort {
public:
    std::string command;
    unsigned long error = 0;  // what the start returns
    std::vector<std::string> starts;
    std::vector<unsigned long> reasonsAsked;
    std::vector<test::Box> boxes;

    std::string commandText() override { return command; }
    unsigned long startGradewellElevated(const std::string& commandText) override {
        starts.push_back(commandText);
        return error;
    }
    std::string errorReason(unsigned long code) override {
        reasonsAsked.push_back(code);
        return code == 2 ? "The system cannot find the file specified" : "";
    }
    void messageBox(const std::string& text, const std::string& title, int style) override {
        boxes.push_back({text, title, style});
    }
};

TEST(LaunchGradewell, StartsItElevatedOnThePathAndTellsWhenWindowsDoesNot) {
    const std::string file = "C:\\Users\\Zoë\\Downloads\\new club.sdf";
    const struct {
        const char* name;
        std::string command;
        unsigned long error;
        const char* description;  // nullptr: no box of its own (Gradewell tells how it went)
    } cases[] = {
        {"started", file, 0, nullptr},
        {"no file: Gradewell refuses by itself", "", 0, nullptr},
        {"the consent prompt declined", file, START_CANCELLED,
         "Installing a database needs administrator rights, and they were not given at the Windows prompt. "
         "Nothing was changed."},
        {"Gradewell missing", file, 2,
         "Installing a database needs administrator rights, and Windows could not start Gradewell with them "
         "(The system cannot find the file specified). Nothing was changed."},
        {"a failure the system has no words for", file, 5,
         "Installing a database needs administrator rights, and Windows could not start Gradewell with them. "
         "Nothing was changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedLaunchPort port;
        port.command = c.command;
        port.error = c.error;
        const int status = launchGradewell(port);
        EXPECT_EQ(port.starts, std::vector<std::string>{c.command});
        if (!c.description) {
            EXPECT_TRUE(port.boxes.empty());
            EXPECT_EQ(status, 0);
            continue;
        }
        ASSERT_EQ(port.boxes.size(), 1u);
        EXPECT_EQ(port.boxes[0].title, failureTitle());
        EXPECT_EQ(port.boxes[0].text, failureText(c.description));
        EXPECT_EQ(port.boxes[0].style, MessageStyle::Stop);
        EXPECT_EQ(status, 1);
        // A declined prompt is the user's own choice: told as such, not as an error of the system.
        EXPECT_EQ(port.reasonsAsked.empty(), c.error == START_CANCELLED);
    }
}

}  // namespace
}  // namespace gradewell
