// Opening a downloaded database on Windows: the file type opens a small launcher that runs as the
// user and asks Windows to start Gradewell (which requires administrator rights) elevated. When
// Windows does not start it, Gradewell cannot say so itself: the launcher tells the user that
// nothing was changed, and why. Portable; the system's part comes in through `LaunchPort`.
#pragma once

#include <string>

namespace gradewell {

class LaunchPort {
public:
    virtual ~LaunchPort() = default;

    // The path of the downloaded file, as Gradewell takes it: the launcher's whole command text.
    virtual std::string commandText() = 0;

    // Asks the system to start Gradewell with administrator rights, with `commandText` as its
    // command text, and does not wait for it. 0 when it started, else the system's error code.
    virtual unsigned long startGradewellElevated(const std::string& commandText) = 0;

    // The system's own words for an error code; empty when it has none.
    virtual std::string errorReason(unsigned long error) = 0;

    // A modal box with a single OK button, as Gradewell's own.
    virtual void messageBox(const std::string& text, const std::string& title, int style) = 0;
};

// ERROR_CANCELLED: the consent prompt was declined (or a standard user had no administrator's
// password to give, and closed it).
constexpr unsigned long START_CANCELLED = 1223;

// Starts Gradewell on the command text with elevation; when it is not started, one box says
// nothing was changed and why. Returns the launcher's exit status: 0 started, 1 not.
int launchGradewell(LaunchPort& port);

// The descriptions in that box.
std::string cancelledDescription();
std::string notStartedDescription(const std::string& reason);

}  // namespace gradewell
